#pragma once

namespace kv {

// SQLite's own file layer with one rule more for every file it opens by name: the database,
// its rollback journal, its write-ahead log and the log's index are used only when a regular
// file stands at the name, looked at without following a link and without opening it (lstat). A FIFO,
// a socket, a device, a folder or a link there is refused (SQLITE_CANTOPEN) before anything
// opens it. Every user of the machine may put entries into the database folder, and an open
// of a FIFO blocks until someone writes into it: the program would wait there for good.
//
// A name that is free when a file is to be made there is taken by this process first, a
// regular file that SQLite then opens in turn, so that nothing can be put there in between. A
// journal that SQLite would remove but that only another user may remove is emptied instead.
// Gives the name to open connections with (sqlite3_open_v2); registered on the first call.
const char* regularFileVfs();

} // namespace kv
