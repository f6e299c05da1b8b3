#!/usr/bin/env bash
# battle-sim-test.sh SIM RUNTREE CASE [SAVE-TOOL [FAST]]
# battle-sim fights a battle element on the demo data: CASE win (a fight the
# party wins, and differs from seed to seed), unfinished (a fight that cannot end, every line well formed),
# demo (the boss fight of 古き祠, its talk read, with the party of a save,
# and the demo's other fights: every kind of cast plays in them), balance (a
# new game's heroine pressing 攻撃 every turn wins most of 風見の原's random
# fights), watcher (and most of her fights with its watcher, also after a
# random fight), forest (the party a new player has on reaching 霧の森 wins
# most of its random fights), lord (and, playing plainly, most fights with
# the lord of 古き祠), decide (a player who presses x every turn, アルト beside
# the heroine, is never left on a command that cannot be used, and one whose
# list opens on such a command is stopped as stuck) or damaged (input
# it refuses, exit 1 with the reason, 3 where the game's own check stops it,
# 2 for a command line it does not take).
#
# The balance cases count wins with FAST, an optimised build of the same
# simulator, over enough seeds that a harmless change of the fights' draws
# (which is as good as fresh seeds) fails a count at most one time in a
# hundred, and the balance the count pins, undone, passes it at most one
# time in a hundred: each count names the rate measured over seeds 1001 to
# 2000 and the rate of the balance it guards against, and its threshold is
# the binomial distribution's for the two. The first seeds of each count
# are fought by SIM as well, the sanitized build, which must print them
# line for line as FAST does.
set -euo pipefail
sim=$1
tree=$2
case=$3
saveTool=${4:-}
fast=${5:-$1}
here=$(cd "$(dirname "$0")" && pwd)
maps=$here/../../../data/src/data/map
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    echo "--- output:" >&2
    cat "$work/out" "$work/err" >&2 2>/dev/null || true
    exit 1
}
# Runs the simulator; its exit code in $code.
simulate() {
    code=0
    "$sim" "$@" >"$work/out" 2>"$work/err" || code=$?
}

# One applied result: an amount or a miss, or an actor's recoil state alone,
# then the states it adds; the kinds of cast played.
state='\[\+[^ ]+ -?[0-9]+\]'
result="^turn [0-9]+: [^ ]+ [^ ]+ -> [^ ]+: ([0-9]+|\\+[0-9]+|miss|$state)( $state)*\$"
casts='^casts:( [A-Za-z]+)*$'
# Every line but the last is a result or the casts line.
wellFormed() {
    head -n -1 "$work/out" >"$work/lines"
    if grep -Ev -e "$result" -e "$casts" "$work/lines" >"$work/bad"; then
        fail "lines out of form: $(head -n 3 "$work/bad")"
    fi
}
# A run tree of its own whose slot 0 holds a save, packed as the game packs
# it: the one named, or that of a player who walked the story to the shrine.
treeWithSave() {
    local save=$here/${1:-shrine-save.txt}
    [[ ${1:-} != /* ]] || save=$1
    mkdir -p "$work/tree/savedata"
    for entry in "$tree"/*; do
        ln -sfn "$entry" "$work/tree/"
    done
    { grep -v '^//' "$save" | iconv -f UTF-8 -t CP932; printf '\0'; } >"$work/save.txt"
    "$saveTool" encode "$work/save.txt" "$work/tree/savedata/0.sav"
}
# The wins of the optimised simulator's fight with these arguments over
# seeds 1 to COUNT, in $won.
wins() {
    local count=$1
    shift
    won=0
    for seed in $(seq 1 "$count"); do
        code=0
        "$fast" "$@" --seed "$seed" >"$work/out" 2>"$work/err" || code=$?
        [[ $code == 0 ]] || fail "\"$* --seed $seed\" exits $code"
        if [[ $(tail -n 1 "$work/out") == "result: win,"* ]]; then
            won=$((won + 1))
        fi
    done
}
# At least THRESHOLD wins of COUNT fights with these arguments, or the
# failure names WHAT and the RATES the count tells apart.
pin() {
    local count=$1 threshold=$2 what=$3 rates=$4
    shift 4
    wins "$count" "$@"
    ((won >= threshold)) || fail "$what wins $won of $count fights, fewer than $threshold ($rates)"
}
# The fights of seeds 1 to SEEDS with these arguments, fought by the
# sanitized simulator (which stops on undefined behaviour or a memory
# fault), line for line as the optimised one fights them.
alike() {
    local seeds=$1
    shift
    for seed in $(seq 1 "$seeds"); do
        simulate "$@" --seed "$seed"
        mv "$work/out" "$work/checked"
        local checked=$code
        code=0
        "$fast" "$@" --seed "$seed" >"$work/out" 2>"$work/err" || code=$?
        [[ $checked == "$code" ]] || fail "\"$* --seed $seed\" exits $checked sanitized and $code optimised"
        cmp -s "$work/checked" "$work/out" ||
            fail "the optimised simulator fights \"$* --seed $seed\" otherwise: $(diff "$work/checked" "$work/out" | head -n 4)"
    done
}
case "$case" in
win)
    # A field mouse in the meadow, which takes the heroine a few blows: on
    # the demo's scale neither side fells the other at a stroke.
    cat >"$work/fight.txt" <<'DOC'
battle{ scene 草原; start{ createEnemy{ name 野ネズミ; position 1,2; } } }
DOC
    simulate "$tree" "$work/fight.txt" --seed 7
    [[ $code == 0 ]] || fail "a won fight exits $code"
    last=$(tail -n 1 "$work/out")
    [[ $last =~ ^result:\ win,\ battleResult\ 1,\ turns\ [1-9][0-9]*$ ]] || fail "the last line is \"$last\""
    wellFormed
    [[ $(tail -n 2 "$work/out" | head -n 1) == "casts: Dummy" ]] || fail "the plain blows are not the one cast played"
    grep -Eq '^turn 1: ロウネ 攻撃 -> 野ネズミ: ([0-9]+|miss)$' "$work/lines" ||
        fail "the heroine does not strike the mouse in the first turn"
    blows=$(grep -c '^turn [0-9]*: ロウネ 攻撃 -> 野ネズミ: ' "$work/lines" || true)
    ((blows >= 2)) || fail "the mouse fell to $blows blow(s)"
    # Seeds next to each other give fights of their own: the simulator mixes
    # the seed before the generator takes it as one word of its state.
    for seed in 1 2 3 4 5 6 7; do
        simulate "$tree" "$work/fight.txt" --seed "$seed"
        md5sum <"$work/out"
    done | sort -u >"$work/fights"
    fights=$(wc -l <"$work/fights")
    ((fights >= 5)) || fail "seeds 1 to 7 give only $fights different fight(s)"
    ;;
unfinished)
    # A mouse a thousand times as hard as one, and the heroine made whole at
    # every check of the fight: neither side falls.
    cat >"$work/fight.txt" <<'DOC'
battle{
	start{ createEnemy{ name 野ネズミ; position 1,2; grade 100000; } }
	script{ careUnit{ name ロウネ; } }
}
DOC
    simulate "$tree" "$work/fight.txt"
    [[ $code == 4 ]] || fail "an endless fight exits $code"
    [[ $(tail -n 1 "$work/out") == "result: unfinished" ]] || fail "the last line is not \"result: unfinished\""
    grep -q '^turn 200: ' "$work/out" || fail "the fight stopped before its 200th turn"
    ! grep -q '^turn 201: ' "$work/out" || fail "the fight went past 200 turns"
    wellFormed
    grep -Eq '^turn 1: 野ネズミ 攻撃 -> ロウネ: ([0-9]+|miss)$' "$work/lines" || fail "the mouse does not strike in the first turn"
    ;;
demo)
    # The demo's fights, each with a fixed seed: the lord of 古き祠 (its
    # talk read) with the party of the save, the random battles of 霧の森
    # with that party too, those of 風見の原 (list.txt's table) and its
    # watcher with a new game's party. Each runs to its end, and between
    # them they play every kind of cast.
    treeWithSave
    simulate "$work/tree" "$maps/world/shrine.txt" --seed 8 --load 0
    [[ $code == 0 ]] || fail "the boss fight exits $code"
    last=$(tail -n 1 "$work/out")
    [[ $last =~ ^result:\ (win,\ battleResult\ 1|game\ over,\ battleResult\ -1),\ turns\ [1-9][0-9]*$ ]] ||
        fail "the last line is \"$last\""
    wellFormed
    grep -q '^turn 1: アルト ' "$work/lines" || fail "アルト of the save does not fight"
    grep -q '^turn [0-9]*: 森の主・真 ' "$work/lines" || fail "the lord never takes its true form"
    grep -E "$casts" "$work/out" | tr ' ' '\n' | tail -n +2 >"$work/played"
    fights=(
        "$work/tree $maps/world/forest.txt --encounter 0 --load 0 --seed 6"
        "$work/tree $maps/world/forest.txt --encounter 1 --load 0 --seed 1"
        "$tree $maps/list.txt --encounter 0 --seed 1"
        "$tree $maps/list.txt --encounter 1 --seed 1"
        "$tree $maps/list.txt --encounter 2 --seed 1"
        "$tree $maps/world/field.txt --seed 4"
    )
    for fight in "${fights[@]}"; do
        # shellcheck disable=SC2086 # the words of a fight are its arguments
        simulate $fight
        [[ $code == 0 ]] || fail "\"$fight\" exits $code"
        grep -E "$casts" "$work/out" | tr ' ' '\n' | tail -n +2 >>"$work/played"
    done
    missing=()
    for kind in Dummy ChargeSP Kick Blade Needle Laser; do
        grep -qx "$kind" "$work/played" || missing+=("$kind")
    done
    ((${#missing[@]} == 0)) || fail "no fight of the demo plays the cast(s) ${missing[*]}"
    ;;
balance)
    # Each group of 風見の原's table (list.txt's) for a player who only
    # attacks, each fight begun by the field's roll from the first step: at
    # least 33 wins of 36. The heroine wins 0.987, 0.993 and 1.000 of the
    # three groups' fights; with the spirits' old level offset (rank 10 on
    # group 1) she won 0.712 of theirs, the rate each group is kept from.
    # At a rate of 0.98 (the lowest of the three, less two standard errors)
    # 36 fights fall short of 33 wins with a probability of 0.006; at 0.74
    # (0.712 and two errors) they reach it with 0.008.
    for group in 0 1 2; do
        alike 1 "$tree" "$maps/list.txt" --encounter "$group" --player attack
        pin 36 33 "an attack-only heroine in 風見の原's group $group" "won 0.99 of fights, 0.71 with the spirits' old rank" \
            "$tree" "$maps/list.txt" --encounter "$group" --player attack
    done
    ;;
watcher)
    # The watcher, fought by the plain player, who heals with her arts, by
    # the player who only attacks, and by her when a random fight of the
    # field came first (grown by it; a lost one counts as lost). Measured:
    # the plain player wins 1.000 of the fights (none of 1000 lost), and
    # 0.017 of those with the old watcher of 50 HP that made two choices a
    # turn; the attack-only one 0.934 and, after a random fight, 0.919,
    # against 0.648 with the watcher of 50 HP (48 now). The counts, their
    # thresholds and their two error probabilities (at the rates less or
    # more two standard errors): plain 10 fights, 9 wins, 0.0004 and below
    # 0.0001; attack-only 58 fights, 48 wins, 0.007 and 0.008; after a
    # random fight 70 fights, 57 wins, 0.008 and 0.008.
    alike 1 "$tree" "$maps/world/field.txt" --player plain
    pin 10 9 "the plain heroine against the watcher" "won 1.00 of fights, 0.02 against its two choices a turn" \
        "$tree" "$maps/world/field.txt" --player plain
    alike 1 "$tree" "$maps/world/field.txt" --player attack
    pin 58 48 "an attack-only heroine against the watcher" "won 0.93 of fights, 0.65 against its old 50 HP" \
        "$tree" "$maps/world/field.txt" --player attack
    alike 1 "$tree" "$maps/world/field.txt" --player attack --before "$maps/list.txt"
    pin 70 57 "an attack-only heroine against the watcher after a random fight" \
        "won 0.92 of fights, 0.65 against its old 50 HP" \
        "$tree" "$maps/world/field.txt" --player attack --before "$maps/list.txt"
    # The random fight comes first, won, then the heroine it left, grown,
    # and the watcher's fight.
    simulate "$tree" "$maps/world/field.txt" --player attack --before "$maps/list.txt" --seed 1
    [[ $code == 0 ]] || fail "a fight after a random one exits $code"
    [[ $(grep -c '^result: ' "$work/out") == 2 ]] || fail "not two fights"
    grep -A 1 -m 1 '^result: ' "$work/out" >"$work/between"
    [[ $(head -n 1 "$work/between") == "result: win,"* ]] || fail "the random fight was not won"
    grep -Eq '^member: ロウネ experience [1-9][0-9]* HP [0-9]+ ' "$work/between" ||
        fail "the heroine has not grown after the random fight: $(tail -n 1 "$work/between")"
    sed -n '/^member: /,$p' "$work/out" | grep -q '^turn 1: ロウネ 攻撃 -> 牙イタチ: ' ||
        fail "the heroine does not go on to the watcher"
    ;;
forest)
    # The party of a save made on arriving in 霧の森, in each group of the
    # wood's table: the plain player, who heals with the heroine's arts,
    # wins 0.954 and 0.954 of the two groups' fights, and the player who
    # only presses x 0.850 and 0.821; with the bugs' and shadows' hit points
    # as they were before they were lowered (30, 34 and 36 for 12, 14 and
    # 16) the plain player won 0.218 and 0.462 and the x-only one 0.026 and
    # 0.032 (over 500 seeds). Counts and thresholds, with the probabilities
    # that the balance fails them and that the old one passes them (at the
    # rates less or more two standard errors): plain 20 fights, 16 wins,
    # 0.005 and 0.007; x-only 7 fights, 3 wins, 0.005 and 0.003.
    treeWithSave forest-save.txt
    for group in 0 1; do
        alike 1 "$work/tree" "$maps/world/forest.txt" --encounter "$group" --load 0 --player plain
        pin 20 16 "the party in 霧の森's group $group" "won 0.95 of fights, 0.22 and 0.46 with the old hit points" \
            "$work/tree" "$maps/world/forest.txt" --encounter "$group" --load 0 --player plain
        alike 1 "$work/tree" "$maps/world/forest.txt" --encounter "$group" --load 0 --player attack
        pin 7 3 "an x-only party in 霧の森's group $group" "won 0.85 and 0.82 of fights, 0.03 with the old hit points" \
            "$work/tree" "$maps/world/forest.txt" --encounter "$group" --load 0 --player attack
    done
    ;;
lord)
    # The same party against 古き祠's lord, played plainly: it wins 0.905 of
    # the fights, and 0.784 (over 500 seeds) with the lord's hit points as
    # they were before they were lowered (50 and 24 for 42 and 20). At
    # least 532 wins of 621: at 0.886 (0.905 less two standard errors) 621
    # fights fall short with a probability of 0.010, at 0.821 (0.784 and
    # two) they reach it with 0.010.
    treeWithSave forest-save.txt
    alike 2 "$work/tree" "$maps/world/shrine.txt" --load 0 --player plain
    pin 621 532 "the party fresh from 霧の森's arrival against the lord" "won 0.91 of fights, 0.78 against the old lord" \
        "$work/tree" "$maps/world/shrine.txt" --load 0 --player plain
    ;;
decide)
    # The party of the save, pressing x every turn on what each menu opens
    # on, in 3 fights of each kind: the lord's long fight and 霧の森's
    # random ones run to their end, no member's list opening on a 技 it has
    # no SP left for. None of 1000 fights of each kind stops so, as 攻撃,
    # which costs nothing, opens every list (were one in 330 to stop, 3
    # fights would fail with a probability of 0.009); when the fighters
    # learnt their own 技 first, 0.996, 0.948 and 0.938 of them stopped, so
    # that 3 fights of a kind pass that order with a probability of at most
    # 0.001.
    treeWithSave
    fights=(
        "$maps/world/shrine.txt"
        "$maps/world/forest.txt --encounter 0"
        "$maps/world/forest.txt --encounter 1"
    )
    for fight in "${fights[@]}"; do
        # shellcheck disable=SC2086 # the words of a fight are its arguments
        alike 1 "$work/tree" $fight --load 0 --player attack
        wellFormed
        grep -q '^turn [0-9]*: アルト 攻撃 ' "$work/lines" || fail "アルト never strikes in \"$fight\""
        for seed in $(seq 1 3); do
            code=0
            # shellcheck disable=SC2086
            "$fast" "$work/tree" $fight --load 0 --player attack --seed "$seed" >"$work/out" 2>"$work/err" || code=$?
            [[ $code == 0 ]] || fail "\"$fight --seed $seed\" exits $code: $(tail -n 1 "$work/out")" \
                "(none of 1000 fights stops; 0.996, 0.948 and 0.938 did with the 技 first)"
        done
    done
    # Where a list does open on a command its member cannot use, x does
    # nothing, and the simulator says so and stops: the heroine of a tree
    # whose data puts 氷柱 (9 of her 16 SP) before 攻撃 casts it once, against
    # a mouse she cannot fell, and is then left on it.
    mkdir "$work/costly"
    cp -rs "$(cd "$tree" && pwd)/." "$work/costly/"
    rm "$work/costly/src/data/shell.txt"
    iconv -f CP932 -t UTF-8 "$tree/src/data/shell.txt" |
        awk '!done && /ability\{ name 攻撃; \}/ { print "\tability{ name 氷柱; }"; done = 1 } { print }' |
        iconv -f UTF-8 -t CP932 >"$work/costly/src/data/shell.txt"
    cat >"$work/fight.txt" <<'DOC'
battle{ start{ createEnemy{ name 野ネズミ; position 1,2; grade 100000; } } }
DOC
    simulate "$work/costly" "$work/fight.txt" --player attack
    [[ $code == 4 ]] || fail "a fight stuck on a command that cannot be used exits $code"
    grep -q '^turn 1: ロウネ 術「氷柱」 -> 野ネズミ: ' "$work/out" || fail "the heroine does not cast 氷柱 first"
    [[ $(tail -n 1 "$work/out") == "result: stuck, ロウネ cannot use 氷柱" ]] ||
        fail "the last line is \"$(tail -n 1 "$work/out")\""
    ;;
damaged)
    # The exit code and the reason on standard error: the code, RUNTREE, the
    # document's text, a text the reason holds.
    refused() {
        printf '%b' "$3" >"$work/fight.txt"
        simulate "$2" "$work/fight.txt" "${@:5}"
        [[ $code == "$1" ]] || fail "\"$4\" exits $code"
        grep -q "$4" "$work/err" || fail "the reason is not \"$4\""
    }
    refused 1 "$work/no-tree" 'battle{ start{ } }\n' "no-tree"
    refused 1 "$tree" 'message{ text 戦わない; }\n' "holds no battle element"
    refused 1 "$tree" 'battle{ start{ createEnemy{ name \xff; } } }\n' "does not convert"
    refused 3 "$tree" 'battle{ start{ createEnemy{ name 野ネズミ; }\n' "a fatal data error: .*must close tag"
    refused 1 "$tree" 'battle{ start{ } }\n' "no save to read in slot 23" --load 23
    refused 1 "$tree" 'encounter{ none; }\n' "holds no encounter element with groups" --encounter 0
    refused 1 "$tree" 'encounter{ scene 草原; frequency 100; group{ race 獣; } }\n' "has no group 1" --encounter 1
    refused 2 "$tree" 'battle{ start{ } }\n' "usage:" --player nobody
    refused 2 "$tree" 'battle{ start{ } }\n' "usage:" --seed --load
    refused 1 "$tree" 'battle{ start{ } }\n' "no-table.txt: No such file" --before "$work/no-table.txt"
    # A save whose number is spelt to read as another value or lies beyond
    # its bound, or whose party has no member, loads nowhere, naming why.
    damagedSave() {
        sed "$1" "$here/shrine-save.txt" >"$work/damaged-save.txt"
        treeWithSave "$work/damaged-save.txt"
        refused 1 "$work/tree" 'battle{ start{ } }\n' "$2" --load 0
    }
    damagedSave 's/progress 20;/progress 20; winCount x80000000;/' "flag.integer.winCount is a number out of range"
    damagedSave 's/progress 20;/progress 20; winCount 4294967297+0;/' "flag.integer.winCount is a number out of range"
    damagedSave 's/progress 20;/progress 20; score -1;/' "flag.integer.score lies outside 0"
    damagedSave 's/count 54000;/count 54000,-1;/' "system.count lies outside 0"
    damagedSave 's/experience 103;/experience -5;/' "party.ghost 剣士アルト.experience lies outside 0"
    damagedSave 's/member 旅人ロウネ,0,0;//; s/member 剣士アルト,0,1;//' "the party has no member"
    ;;
*)
    fail "no case $case"
    ;;
esac
echo "battle-sim $case: all checks passed"
