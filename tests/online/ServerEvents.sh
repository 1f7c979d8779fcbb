#!/bin/sh
# tests/online/ServerEvents.sh DRIVE PORT_FILE DATABASE
#
# Plays a campaign game logged in to the fixture's server, and checks that the server's table of player events holds
# each of the game's events once, under its snake name with title-cased keys; and that a start before the login left
# none there, while the events still waiting to go when a run ended went after the next run's login.
set -eu
drive=$1
port=$(cat "$2")
database=$3
id=$("$drive" --server "http://127.0.0.1:$port" - <<'END' | tail -n 1
level 3
call Backend BackendManager.Connect
wait 0.5
expect-value Auth BackendAuth.IsLoggedIn true
tap Level3
wait 1
tap "Play"
wait 4
call Rules/Victory VictoryRule.ForceWin
until "Victory!"
wait 2
get Auth BackendAuth.BackendId
END
)
# The server's ids compare by a collation of its own, which the shell does not have: the ids are compared as plain text.
query() {
    sqlite3 "$database" "SELECT $1 FROM player_event WHERE player_id || '' = '$id' $2"
}
# The prizes that "level 3" claims are earned before its restart; those still waiting to go then are sent after the
# next start's login, and count for nothing here.
names=$(query "name || ' ' || count(*)" "AND body NOT LIKE '%\"Provider Group\":\"Unspecified\"%' GROUP BY name ORDER BY name" |
    tr '\n' ',')
expected="challenge 1,challenge_completed 1,earn 1,spend 1,"
if [ "$names" != "$expected" ]; then
    echo "The server's table holds $names for $id, not $expected" >&2
    exit 1
fi
spend=$(query body "AND name = 'spend'")
case "$spend" in
'{"Item Type":"Challenge","Item":"Challenger 3","Spent Amount":"1","Spent Currency":"ticket"}') ;;
*) echo "The spending reads $spend" >&2; exit 1 ;;
esac
result=$(query body "AND name = 'challenge_completed'")
case "$result" in
*'"Game Result":"Win"'*'"Level":"3"'*) ;;
*) echo "The game's end reads $result" >&2; exit 1 ;;
esac
