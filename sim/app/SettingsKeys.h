#pragma once

// Keys of the main window in the settings store ("Nuvaro", "simVell").
inline constexpr char settings_sim_geometry[] = "main/geometry";
inline constexpr char settings_sim_toolbars[] = "main/toolbars";
inline constexpr char settings_sim_kbd[] = "main/kbd";
inline constexpr char settings_sim_colors[] = "main/colors";
inline constexpr char settings_sim_font[] = "main/font";
inline constexpr char settings_sim_isQx[] = "main/isQx";
inline constexpr char settings_sim_filesys[] = "main/filesys";
inline constexpr char settings_sim_fsver[] = "main/fsver";
// The PC exchange: whether hosts other than this one may connect, and
// whether files sent by a PC may replace the start-up programs ("/Sys/autost"
// and "/Sys/Autostart/"). Both off by default; read at every power-on.
inline constexpr char settings_exchange_allowOtherHosts[] = "exchange/allowOtherHosts";
inline constexpr char settings_exchange_refuseAutostartUploads[] = "exchange/refuseAutostartUploads";
// Whether a program a PC sends in the serial file exchange is run; on by
// default, read at every power-on.
inline constexpr char settings_exchange_runReceivedPrograms[] = "exchange/runReceivedPrograms";
// Whether programs may connect to other hosts (the network keywords, and the
// link to another instrument's exchange server); off by default, read at
// every power-on.
inline constexpr char settings_exchange_allowOutgoing[] = "exchange/allowOutgoingConnections";
