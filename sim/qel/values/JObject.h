#pragma once

// The empty base of everything that can be attached to a line of a string
// list (XML nodes, editor items).
class JObject {
};
