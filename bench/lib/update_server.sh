# Sourced by the benchmark scripts that download from the update server: a repository with one
# application whose only module is files/big.bin, and the server started on it.

# big_file_repository REPOSITORY: the application's manifest; the caller writes big.bin.
big_file_repository() {
    mkdir -p "$1/app/files"
    cat > "$1/app/app.json" <<JSON
{"clsid": "{BENCH}", "versions": ["{V1}"], "groups": [{"gid": 1, "modules": [
 {"filename": "big.bin", "actions": [{"version": "{V1}", "updatemode": 1, "fid": 1, "file": "big.bin"}]}]}]}
JSON
}

# start_update_server SERVER REPOSITORY PORT_FILE: starts it in the background and waits for
# the port it prints first; sets server_pid and server_port.
start_update_server() {
    "$1" "$2" >"$3" 2>/dev/null &
    server_pid=$!
    for _ in $(seq 50); do [ -s "$3" ] && break; sleep 0.1; done
    server_port=$(head -1 "$3")
}
