/*
 * Saves rectangles of the text display as two parallel byte arrays, one for characters and one for
 * attributes, and draws them back. The constructors and GetContent calls all lead to Capture,
 * which settles the rectangle and reads the cells; PutContent goes through Draw, which writes
 * whatever the arrays then hold. WindowCS adds the console state, which it takes along with the
 * cells and puts back after them. TextForm and ReadTextForm carry the whole of it through a
 * string, so the order of parts in one must match the other.
 */
#include "console/WindowContent.h"

#include <algorithm>
#include <cstdio>

#include "console/WindowArguments.h"
#include "device/screen/DisplayFunctions.h"
#include "device/screen/GrphFunctions.h"
#include "io/PathAccess.h"
#include "values/Parser.h"
#include "values/TextUtils.h"

namespace {

// One update of both screens for the two writes of a put-back.
class DisplayBatch {
public:
    DisplayBatch() { GrphBeginUpdate(); }
    ~DisplayBatch() { GrphEndUpdate(false); }
    DisplayBatch(const DisplayBatch&) = delete;
    DisplayBatch& operator=(const DisplayBatch&) = delete;
};

void AppendNumber(std::string& out, long value, const char* after)
{
    out += std::to_string(value);
    out += after;
}

void AppendRect(std::string& out, const MRect& r)
{
    // The order top, left, bottom, right is the one ReadTextForm uses to fill the rectangle's
    // fields: left 1, top 2, right 40, bottom 8 is written as "{ 2 1 8 40 } ".
    out += "{ ";
    for (int v : {int(r.top), int(r.left), int(r.bottom), int(r.right)})
        AppendNumber(out, v, " ");
    out += "} ";
}

// The tokens of a compound value's text form, as the shared token scanner
// gives them: one outer pair of braces dropped, a brace block one token.
std::vector<std::string> SplitTokens(const std::string& text)
{
    std::vector<std::string> tokens;
    Parser parser(text);
    std::string token;
    while (parser.Next(init_array_delim, token))
        tokens.push_back(token);
    return tokens;
}

// The integers of a list token ("{ 1 2 3 }"), read as an integer array
// reads its text form; a single number gives one.
std::vector<long> ReadIntegers(const std::string& token)
{
    std::vector<long> values;
    for (const std::string& item : SplitTokens(token))
        values.push_back(StringToLong(item));
    return values;
}

}  // namespace

// ---- WindowContent -----------------------------------------------------------

WindowContent::WindowContent()
{
    Capture(MakeMRect(1, 1, lcd_width(), lcd_height()));
}

WindowContent::WindowContent(const MRect* r)
{
    Capture(*r);
}

WindowContent::WindowContent(short left, short top, short right, short bottom)
{
    Capture(MakeMRect(left, top, right, bottom));
}

void WindowContent::GetContent()
{
    Capture(rect_);
}

void WindowContent::GetContent(short left, short top, short right, short bottom)
{
    Capture(MakeMRect(left, top, right, bottom));
}

void WindowContent::GetContent(const MRect* r)
{
    Capture(*r);
}

void WindowContent::Capture(const MRect& r)
{
    rect_ = r;
    // The open edges are settled before RectSize, because the size depends on all four. On a
    // display of 40 by 8, a rectangle of four zeros becomes 1, 1, 40, 8 and holds 320 cells. Only
    // values below 1 are replaced here; larger ones stay as given.
    if (rect_.right < 1)
        rect_.right = lcd_width();
    if (rect_.bottom < 1)
        rect_.bottom = lcd_height();
    if (rect_.left < 1)
        rect_.left = 1;
    if (rect_.top < 1)
        rect_.top = 1;
    const int16_t n = RectSize(rect_);
    if (n == 0)
        return;
    // An inverted rectangle can give a negative size: it holds no cells.
    const size_t cells = n > 0 && rect_.right >= rect_.left && rect_.bottom >= rect_.top ? size_t(n) : 0;
    // Both arrays get their full length first, since the display calls are handed a bare pointer
    // and a size and cannot make the arrays grow.
    text_.assign(cells, ' ');
    attrs_.assign(cells, deNormal);
    lcd_gettext(&rect_, text_.data(), text_.size());
    lcd_getattr(&rect_, attrs_.data(), attrs_.size());
}

void WindowContent::PutContent()
{
    // Draw is kept apart from this virtual method so that WindowCS can draw the same way and then
    // add the console state.
    Draw();
}

void WindowContent::Draw()
{
    // The batch lives until Draw returns, so its destructor ends the update after both writes,
    // also when an exception leaves the function.
    DisplayBatch batch;
    if (!text_.empty())
        lcd_puttext(&rect_, text_.data(), text_.size());
    if (!attrs_.empty())
        lcd_putattr(&rect_, attrs_.data(), attrs_.size());
}

void WindowContent::FillText(char c)
{
    std::fill(text_.begin(), text_.end(), static_cast<uint8_t>(c));
}

void WindowContent::FillAttr(DispEnhance a)
{
    std::fill(attrs_.begin(), attrs_.end(), static_cast<uint8_t>(a));
}

void WindowContent::WriteToPath(IOPath* p) const
{
    PathBinWrite(p, reinterpret_cast<const char*>(text_.data()), long(text_.size()));
}

void WindowContent::ReadFromPath(IOPath* p)
{
    // At most text_.size() bytes are asked for and the array keeps its length. With a shorter text
    // the remaining cells keep what they held, which is why PUTTEXT blanks them with FillText
    // beforehand.
    PathBinRead(p, reinterpret_cast<char*>(text_.data()), long(text_.size()));
}

void WindowContent::_Clear()
{
    // The rectangle stays, so a later GetContent() without arguments can fill the arrays again;
    // until then Draw writes nothing.
    text_.clear();
    attrs_.clear();
}

// ---- WindowCS ------------------------------------------------------------------

WindowCS::WindowCS()
{
    TakeState();
}

WindowCS::WindowCS(const MRect* r) : WindowContent(r)
{
    TakeState();
}

WindowCS::WindowCS(short left, short top, short right, short bottom) : WindowContent(left, top, right, bottom)
{
    TakeState();
}

void WindowCS::TakeState()
{
    // Without a console state_ keeps its earlier value, and the cells are still saved.
    if (AlphaManager* console = AlphaManager::Current())
        console->GetWindow(&state_);
}

void WindowCS::GetContent()
{
    TakeState();
    WindowContent::GetContent();
}

void WindowCS::GetContent(short left, short top, short right, short bottom)
{
    TakeState();
    WindowContent::GetContent(left, top, right, bottom);
}

void WindowCS::GetContent(const MRect* r)
{
    TakeState();
    WindowContent::GetContent(r);
}

void WindowCS::PutContent()
{
    Draw();
    if (AlphaManager* console = AlphaManager::Current())
        console->PutWindow(&state_);
}

std::string WindowCS::TextForm() const
{
    // Numbers bring their own trailing blank, so lists end with two. The characters "AB" with
    // attributes 0 and 0 in row 1, columns 1 to 2, begin "{ { 65 66  } { 0 0  } { 1 1 1 2 } ". The
    // extra blank means nothing to a reader that works by tokens.
    std::string out = "{ { ";
    for (uint8_t b : text_)
        AppendNumber(out, b, " ");
    out += " } { ";
    for (uint8_t b : attrs_)
        AppendNumber(out, b, " ");
    out += " } ";
    AppendRect(out, rect_);
    AppendRect(out, state_.window);
    out += "{ ";
    AppendNumber(out, state_.cursor.v, " ");
    AppendNumber(out, state_.cursor.h, " ");
    out += "} ";
    AppendNumber(out, state_.attribute, " ");
    AppendNumber(out, state_.cursorType, " }");
    return out;
}

bool WindowCS::ReadTextForm(const std::string& form)
{
    const std::vector<std::string> tokens = SplitTokens(form);
    // Reads the list at one token position and fails when the token is missing or has too few
    // numbers. The character and attribute lists pass 0, so an empty list is accepted there.
    auto list = [&tokens](size_t index, std::vector<long>& out, size_t atLeast) {
        if (index >= tokens.size())
            return false;
        out = ReadIntegers(tokens[index]);
        return out.size() >= atLeast;
    };
    std::vector<long> values;

    if (!list(0, values, 0))
        return false;
    text_.clear();
    // Only the low 8 bits count: 321 is stored as 65 and -1 as 255.
    for (long v : values)
        text_.push_back(static_cast<uint8_t>(v & 0xFF));

    if (!list(1, values, 0))
        return false;
    attrs_.clear();
    for (long v : values)
        attrs_.push_back(static_cast<uint8_t>(v & 0xFF));

    if (!list(2, values, 4))
        return false;
    rect_ = {int16_t(values[0]), int16_t(values[1]), int16_t(values[2]), int16_t(values[3])};

    if (!list(3, values, 4))
        return false;
    state_.window = {int16_t(values[0]), int16_t(values[1]), int16_t(values[2]), int16_t(values[3])};
    // The text may come from anywhere: the window it puts back lies on the
    // display, right side up, as one PUTWINDOW sets.
    WindowRangeCheck(&state_.window);

    if (!list(4, values, 2))
        return false;
    state_.cursor.v = int16_t(values[0]);
    state_.cursor.h = int16_t(values[1]);

    // Five lists and two single numbers make seven tokens. The check comes before tokens 5 and 6
    // are indexed directly, without the list helper.
    if (tokens.size() < 7)
        return false;
    state_.attribute = int32_t(StringToLong(tokens[5]));
    state_.cursorType = int32_t(StringToLong(tokens[6]));
    return true;
}
