/*
 * Keeps the two devices of an online duel in step by turning local game events into actions and
 * named barriers, and by applying what the other device sends. Actions carry data, and counts,
 * powerups and ranks are checked before use; a barrier reports back through OnSync with nothing
 * but its name. Session hooks are mostly made in OnInitializeRemoteDuel and board hooks in
 * OnGameStart, and the matching end methods undo them. Populating and timed turns both halt the
 * board's turn manager, each under its own control, which must also be the one to proceed. Work
 * put on a timer remembers its game or fill number and does nothing once that has moved on.
 */
#include "online/multiplayer/RemoteSubControls.h"

#include <algorithm>
#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Timer.h"
#include "game/match/results/GameOverDisplay.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/GameModeManager.h"
#include "match/board/PowerupBoardManager.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/SlotPopulator.h"
#include "match/board/VictoryRule.h"
#include "online/multiplayer/MultiplayerAnalytics.h"
#include "online/multiplayer/MultiplayerOpponentProfile.h"
#include "profile/avatars/AvatarManager.h"

namespace Log = Engine::Log;

namespace {

/// The duel's board, also before the duel has been launched.
Board* BoardOf(const RemoteDuelControl* control) {
    // A null control goes straight to the game mode manager. The result is null when neither
    // source has a duel, so callers check it before touching the board.
    Engine::Ref<Duel> duel = control ? control->CurrentDuel() : nullptr;
    if (!duel)
        duel = GameModeManager::Instance()->GetGameMode<Duel>();
    return duel ? duel->board.Get() : nullptr;
}

}  // namespace

// Opening stones.

void RemotePopulateControl::OnInitializeRemoteDuel() {
    if (RemoteDuel* duel = Session()) {
        duel->AddActionPerformedListener<SlotPopulateAction>(this);
        duel->AddSyncListener(this, {std::string(populate), std::string(populateComplete)});
    }
}

void RemotePopulateControl::OnTerminateRemoteDuel() {
    if (RemoteDuel* duel = Session()) {
        duel->RemoveActionPerformedListener<SlotPopulateAction>(this);
        duel->RemoveSyncListener(this, {std::string(populate), std::string(populateComplete)});
    }
}

void RemotePopulateControl::OnGameStart() {
    Board* board = BoardOf(control.Get());
    if (board == nullptr)
        return;
    // Kept for the whole game, so that the Halt after an intercepted fill and the Proceed in
    // OnSync reach the same turn manager.
    haltedTurns = board->turnManager;
    ++fillNumber;
    awaitingDesign = false;
    populateAwaiting.clear();
    slotPopulators.clear();
    for (const auto& player : board->players) {
        // The position in this list ties everything together: slotDesigns, the rows of a sent
        // action and the rows given to Fill all use the index that a player has in board->players.
        slotPopulators.push_back(player->slotPopulator);
        // From here on a populator's PopulateSlots call lands in InterceptPopulateSlots and places
        // no stones. The original body stays reachable through the intercept, which is how Fill
        // places them later.
        player->slotPopulator->intercept = Intercept<void(const BoardDesign::SlotDesign&)>::ReplaceMethod(
            *player->slotPopulator, &SlotPopulator::PopulateSlots, *this,
            &RemotePopulateControl::InterceptPopulateSlots);
    }
}

void RemotePopulateControl::InterceptPopulateSlots(const BoardDesign::SlotDesign& slotDesign) {
    // One handler serves all the populators, so the intercepted object is what tells whose design
    // this is.
    const auto populator = CurrentInterception::CurrentInterceptedObject.As<SlotPopulator>();
    const auto found = std::ranges::find(slotPopulators, populator);
    if (!populator || found == slotPopulators.end())
        return;
    populateAwaiting.push_back(populator);
    slotDesigns.at(static_cast<std::size_t>(found - slotPopulators.begin())) = slotDesign;
    // The barrier waits until the designs of all sides are in. With two populators, the first call
    // stores its design and returns at size 1; the second makes it 2 and goes on to Sync.
    if (populateAwaiting.size() < slotPopulators.size())
        return;
    // Emptied before the barrier, so that the next round of fills, such as a tie's top-up, counts
    // from zero again.
    populateAwaiting.clear();
    Sync(std::string(populate));
    // No turn may run on a board whose stones are still to come. The halt is lifted in OnSync,
    // when populateComplete has been reached.
    if (haltedTurns)
        haltedTurns->Halt(*this);
}

void RemotePopulateControl::Fill(const std::vector<SlotPopulateAction::Row>& rows) {
    // Stops at the shorter of the two lists, so a missing row leaves that side unfilled and a
    // surplus row is ignored.
    for (std::size_t index = 0; index < slotPopulators.size() && index < rows.size(); ++index) {
        BoardDesign::SlotDesign design;
        // Copies at most kPitsPerSide counts, so a longer row is cut. The cast gives std::min two
        // arguments of one signed type, as std::ssize returns a signed size.
        std::ranges::copy_n(rows[index].slots.begin(),
                            std::min<std::ptrdiff_t>(std::ssize(rows[index].slots), kPitsPerSide),
                            design.slots.begin());
        design.store = rows[index].store;
        // Runs the original fill directly. Calling PopulateSlots here would come back to
        // InterceptPopulateSlots and open another barrier instead of placing stones.
        if (const auto& populator = slotPopulators[index]; populator && populator->intercept)
            populator->intercept->InvokeInterceptedMethod(design);
    }
}

void RemotePopulateControl::OnSync(const std::string& syncId) {
    if (syncId == populate) {
        Log::Info("Populate synced, proceed");
        // Only one device may decide the counts. The other one drops its own designs and waits;
        // without this flag OnActionPerformed would refuse the counts when they come.
        if (!IsSingular()) {
            awaitingDesign = true;
            return;
        }
        std::vector<SlotPopulateAction::Row> rows;
        rows.reserve(slotDesigns.size());
        for (const BoardDesign::SlotDesign& design : slotDesigns)
            rows.push_back({std::vector<int>(design.slots.begin(), design.slots.end()), design.store});
        Fill(rows);
        // The sent action is built from the same rows that were just filled here, so both boards
        // get identical counts.
        SlotPopulateAction action = SlotPopulateAction::CreateFrom(rows);
        SendAction(action);
        CompleteOnceLanded();
    } else if (syncId == populateComplete && haltedTurns) {
        haltedTurns->Proceed(*this);
    }
}

// A late barrier is only logged. The turns stay halted until populateComplete is reached or
// something else ends the wait.
void RemotePopulateControl::OnSyncLate(const std::string& syncId) {
    Log::Info("Sync " + syncId + " is late");
}

int RemotePopulateControl::LargestCount() const {
    // Starts from the top-up limit, so counts of a tie's top-up pass even if the populators draw
    // less. If that limit were 3 and the populators drew up to 5 and 4, the result would be 5.
    int largest = VictoryRule::kLargestTopUp;
    for (const auto& populator : slotPopulators) {
        if (populator)
            largest = std::max(largest, populator->LargestDrawnCount());
    }
    return largest;
}

void RemotePopulateControl::OnActionPerformed(const SlotPopulateAction& action,
                                              const DuelSession::Player& /*provider*/) {
    // Counts are taken only by the device that does not decide them, and only between its
    // "Populate" barrier and the first accepted set. Anything else would refill a board in the
    // middle of play.
    if (IsSingular() || !awaitingDesign) {
        RejectPeer("opening stones that this device did not wait for");
        return;
    }
    // Held in 64 bits, so that a received count is compared at full width and not narrowed first.
    const std::int64_t largest = LargestCount();
    const auto fits = [largest](std::int64_t count) { return count >= 0 && count <= largest; };
    // Fill would quietly cut or skip rows of a wrong length, so the exact length is demanded here.
    // One bad pit or store refuses the whole action before a single stone is placed.
    const bool rowsFit = action.player1Slots.size() == kPitsPerSide && action.player2Slots.size() == kPitsPerSide &&
                         std::ranges::all_of(action.player1Slots, fits) &&
                         std::ranges::all_of(action.player2Slots, fits) && fits(action.player1Store) &&
                         fits(action.player2Store);
    if (!rowsFit) {
        RejectPeer("opening stones that no fill of this board makes");
        return;
    }
    // Cleared before filling: a second set of counts for the same populate then fails the first
    // check.
    awaitingDesign = false;
    Fill(action.ToBoardDesign());
    CompleteOnceLanded();
}

void RemotePopulateControl::CompleteOnceLanded() {
    // The stones drop in over the populate time, and a turn that started before they are all in would find a row
    // empty and call a tie. This side reports its fill once they have landed; the turns go on when both sides have.
    const int fill = fillNumber;
    Core::Timer::Run(Engine::TiedTo(*this,
                                    [this, fill] {
                                        // Starting a game and ending it both raise fillNumber. A
                                        // fill of game 1 captures 1; if the game ends before the
                                        // stones land, the number is 2 and the report is dropped,
                                        // so it cannot count towards the next game's barrier. A
                                        // top-up within the same game leaves the number as it is.
                                        if (fill == fillNumber)
                                            Sync(std::string(populateComplete));
                                    }),
                     SlotPopulator::populateTime);
}

void RemotePopulateControl::OnGameEnd(const GameResults& /*gameResults*/) {
    // Gives the populators their own PopulateSlots back, so that later fills outside this duel no
    // longer wait for a second device.
    for (const auto& populator : slotPopulators) {
        if (populator && populator->intercept)
            populator->intercept->StopIntercepting();
    }
    Log::Info("Populate on Tie set to True");
    ++fillNumber;
    populateAwaiting.clear();
    awaitingDesign = false;
}

// Powerup draws.

void RemotePowerupControl::OnInitializeRemoteDuel() {
    receivedDraw.reset();
    drawPending = false;
    if (RemoteDuel* duel = Session())
        duel->AddActionPerformedListener<RemoteDrawPowerupAction>(this);
}

void RemotePowerupControl::OnTerminateRemoteDuel() {
    if (RemoteDuel* duel = Session())
        duel->RemoveActionPerformedListener<RemoteDrawPowerupAction>(this);
    receivedDraw.reset();
}

void RemotePowerupControl::OnGameStart() {
    Board* board = BoardOf(control.Get());
    if (board == nullptr)
        return;
    // receivedDraw and drawPending are left alone here: the other device may have started sooner,
    // and clearing them would lose a draw that has already arrived.
    turnsStarted = false;
    const auto human = board->GetPlayerControlledPlayer();
    // Only the local human's stack is listened to. Listening to the remote side's stack as well
    // would send its received draws straight back.
    powerupStack = human ? human->powerupStack : nullptr;
    if (powerupStack)
        powerupStack->AddPowerupsChangedListener(this);
    remotePlayer = board->GetRemoteControlledPlayer();
    if (remotePlayer) {
        // The remote side's powerups come from the other device, so its stack must not draw for
        // itself on turns. OnGameEnd turns this on again.
        if (remotePlayer->powerupStack)
            remotePlayer->powerupStack->drawOnTurns = false;
        remotePlayer->AddPlayerStartListener(this);
    }
    board->turnManager->AddTurnListener(this);
}

void RemotePowerupControl::OnGameEnd(const GameResults& /*gameResults*/) {
    if (powerupStack)
        powerupStack->RemovePowerupsChangedListener(this);
    if (remotePlayer) {
        if (remotePlayer->powerupStack)
            remotePlayer->powerupStack->drawOnTurns = true;
        remotePlayer->RemovePlayerStartListener(this);
    }
    if (Board* board = BoardOf(control.Get()))
        board->turnManager->RemoveTurnListener(this);
    receivedDraw.reset();
    drawPending = false;
    turnsStarted = false;
}

void RemotePowerupControl::OnPowerupsChanged() {
    if (!powerupStack)
        return;
    const auto& catalogue = *powerupStack->player->board->powerupManager;
    PowerupStack::Powerups templates;
    std::string listed;
    bool unknown = false;
    // Templates are sent in cell order, and an empty cell keeps its place as none. A stack with
    // one powerup followed by an empty cell gives two entries, not one.
    for (const auto& powerup : powerupStack->powerups) {
        templates.push_back(catalogue.GetPowerupTemplateOf(powerup));
        // An empty cell sends none; a powerup that the catalogue does not know would reach the other side as none.
        unknown = unknown || (powerup && !templates.back());
        listed += (listed.empty() ? "" : ", ") + (templates.back() ? templates.back()->Name() : std::string("none"));
    }
    if (unknown) {
        Log::Error("Sending draw " + listed + ": a powerup of the stack is not in the catalogue");
    } else {
        Log::Info("Sending draw " + listed);
    }
    RemoteDrawPowerupAction action = RemoteDrawPowerupAction::CreateFrom(templates);
    SendAction(action);
}

void RemotePowerupControl::OnActionPerformed(const RemoteDrawPowerupAction& action,
                                             const DuelSession::Player& /*provider*/) {
    Board* board = BoardOf(control.Get());
    const auto human = board ? board->GetPlayerControlledPlayer() : nullptr;
    // The human's own stack serves as the measure for the other side's. A draw can come before
    // there is a board or human to ask; the limit is then 3, so a draw of 4 is refused.
    const int most = human && human->powerupStack ? human->powerupStack->MAX_POWERUP_NO : 3;
    if (std::ssize(action.powerups) > most) {
        RejectPeer(Engine::Format("a draw of {} powerups", action.powerups.size()));
        return;
    }
    PowerupStack::Powerups templates = action.GetPowerups();
    const auto* catalogue = board ? board->powerupManager.Get() : nullptr;
    for (std::size_t index = 0; index < templates.size(); ++index) {
        auto& entry = templates[index];
        // A name may resolve to a powerup that this board's catalogue does not offer. Such an
        // entry is set to null instead of being removed, so the entries after it keep their cells.
        const bool listed =
            catalogue != nullptr && std::ranges::find(catalogue->powerups, entry) != catalogue->powerups.end();
        if (entry && !listed) {
            Log::Error("The draw names \"" + action.powerups[index] + "\", which is no powerup of the catalogue");
            entry = nullptr;
        }
    }
    receivedDraw = std::move(templates);
    // Until the turns have started, the draw is only stored, and OnPlayerStart and OnTurn hand it
    // over. Afterwards it is applied at once and nothing stays pending.
    drawPending = !turnsStarted;
    if (turnsStarted)
        ApplyReceivedDraw();
}

void RemotePowerupControl::ApplyReceivedDraw() const {
    // Having no draw differs from having a draw of empty cells: the first leaves the stack as it
    // is, the second overwrites it.
    if (!receivedDraw || !remotePlayer || !remotePlayer->powerupStack)
        return;
    PowerupStack& stack = *remotePlayer->powerupStack;
    if (stack.GetPowerupTemplates() != *receivedDraw)
        stack.SetPowerups(*receivedDraw, true);
}

void RemotePowerupControl::OnPlayerStart() {
    // The side's own start empties its stack; a draw that came before it belongs there. It is given again at the first
    // turn, in case this start was heard before the stack's own.
    turnsStarted = true;
    if (drawPending)
        ApplyReceivedDraw();
}

void RemotePowerupControl::OnTurn(Player& /*player*/) {
    turnsStarted = true;
    // Only once: later on, the stack differs from the draw because powerups were used.
    if (std::exchange(drawPending, false))
        ApplyReceivedDraw();
}

// Forfeits and disconnects.

void RemoteForfeitSubControl::OnInitializeRemoteDuel() {
    inGame = false;
    // Matches no game, as gameNumber starts at 0 and only rises, so the first lost link of a
    // session is always announced.
    linkLostGame = -1;
    if (RemoteDuel* duel = Session()) {
        duel->AddPlayerListener(this);
        duel->AddActionPerformedListener<RemoteForfeitAction>(this);
    }
}

void RemoteForfeitSubControl::OnTerminateRemoteDuel() {
    if (RemoteDuel* duel = Session()) {
        duel->RemovePlayerListener(this);
        duel->RemoveActionPerformedListener<RemoteForfeitAction>(this);
    }
}

void RemoteForfeitSubControl::OnGameStart() {
    // Both fields must be set before the checks below: OpponentDisconnected and LinkLost end a
    // game only while inGame holds, and the timer they start captures gameNumber.
    ++gameNumber;
    inGame = true;
    // A link lost, or an opponent who left, while the duel was being launched: nobody will populate.
    if (RemoteDuel* duel = Session(); duel && (control->IsLinkLost() || !duel->IsLinked())) {
        control->LinkLost();
    } else if (duel && !duel->IsOpponentPresent()) {
        OpponentDisconnected();
    }
}

void RemoteForfeitSubControl::OnGameEnd(const GameResults& gameResults) {
    inGame = false;
    Board* board = BoardOf(control.Get());
    const auto human = board ? board->GetPlayerControlledPlayer() : nullptr;
    const auto profile = human && human->controller ? human->controller->profile : nullptr;
    // Only the device whose human gave up tells the other. A game won or lost in the ordinary way
    // sends nothing, nor does the winner of a forfeit.
    if (gameResults.isForfeited && profile && gameResults.IsLoser(profile))
        JustSendAction<RemoteForfeitAction>();
}

void RemoteForfeitSubControl::WinLater() {
    EndLater(Ending::Win);
}

void RemoteForfeitSubControl::NoContestLater() {
    EndLater(Ending::NoContest);
}

void RemoteForfeitSubControl::EndLater(Ending ending) {
    const int game = gameNumber;
    Core::Timer::Run(Engine::TiedTo(*this,
                                    [this, game, ending] {
                                        Board* board = BoardOf(control.Get());
                                        // Several endings can be due at once, as when an opponent
                                        // forfeits and then disconnects within the delay. The
                                        // first to fire ends the game; once OnGameEnd has cleared
                                        // inGame, the next one stops here. A timer left from game
                                        // 1 finds gameNumber at 2 and leaves the new game alone.
                                        if (game != gameNumber || !inGame || board == nullptr)
                                            return;
                                        if (ending == Ending::Win) {
                                            board->ruleManager->GetRule<VictoryRule>()->ForceWin();
                                        } else if (const auto duel = control->CurrentDuel()) {
                                            duel->EndAsNoContest();
                                        }
                                    }),
                     kWinDelay);
}

void RemoteForfeitSubControl::OnActionPerformed(const RemoteForfeitAction& /*action*/,
                                                const DuelSession::Player& /*provider*/) {
    // A forfeit that arrives after the game has ended here is neither announced nor acted on, as
    // the result already stands.
    if (!inGame)
        return;
    Log::Info("The opponent forfeited");
    Announcers.Trigger(&Announcer::AnnounceForfeit);
    WinLater();
}

void RemoteForfeitSubControl::OnPlayerDisconnected(const DuelSession::Player& player) {
    RemoteDuel* duel = Session();
    // The session may report players other than the opponent; only a matching Id counts as the
    // opponent leaving.
    if (duel == nullptr || !player || !duel->Opponent || player->Id != duel->Opponent->Id)
        return;
    OpponentDisconnected();
}

void RemoteForfeitSubControl::OpponentDisconnected() {
    Log::Info("The opponent disconnected");
    Announcers.Trigger(&Announcer::AnnounceDisconnect);
    // Between games there is nothing to win, so the departure is only announced. If a game starts
    // all the same, OnGameStart sees that the opponent is absent and calls this again.
    if (inGame)
        WinLater();
}

void RemoteForfeitSubControl::LinkLost() {
    // Stores the current game and compares the one stored before. In game 1 the first call swaps
    // -1 for 1 and goes on; a repeat gets 1 back and returns. A loss before the first start is
    // stored as game 0, so a call from OnGameStart in game 1 still gets through and ends that
    // game.
    if (std::exchange(linkLostGame, gameNumber) == gameNumber)
        return;
    Log::Info("The link to the server dropped");
    Announcers.Trigger(&Announcer::AnnounceLinkLost);
    if (inGame)
        NoContestLater();
}

// Rematches.

void RemoteRematchRequestSubControl::OnInitializeRemoteDuel() {
    awaitingRematch = false;
    if (RemoteDuel* duel = Session())
        duel->AddActionPerformedListener<RemoteRematchRequestAction>(this);
}

void RemoteRematchRequestSubControl::OnTerminateRemoteDuel() {
    awaitingRematch = false;
    if (RemoteDuel* duel = Session()) {
        duel->RemoveActionPerformedListener<RemoteRematchRequestAction>(this);
        duel->RemoveSyncListener(this, {std::string(rematch)});
    }
}

void RemoteRematchRequestSubControl::OnGameEnd(const GameResults& /*gameResults*/) {
    // The barrier is listened for only from the end of a game until it completes in OnSync or the
    // session is torn down.
    if (RemoteDuel* duel = Session())
        duel->AddSyncListener(this, {std::string(rematch)});
}

void RemoteRematchRequestSubControl::RequestRematch() {
    RemoteDuel* duel = Session();
    if (duel == nullptr)
        return;
    // A barrier that the opponent reached before leaving would complete with this side alone.
    if (!duel->IsOpponentPresent()) {
        Log::Info("No rematch: the opponent has gone");
        return;
    }
    // Asking and accepting both arrive at the same barrier; awaitingRematch decides only what is
    // announced and recorded. If both players ask before hearing from each other, both send a
    // request and the barrier still completes.
    duel->Sync(std::string(rematch));
    if (awaitingRematch) {
        RematchRequestListeners.Trigger(&RematchRequestListener::OnRematchRequestGranted);
        if (duel->Opponent)
            MultiplayerAnalytics::RegisterRematchAccepted(*duel->Opponent);
    } else {
        JustSendAction<RemoteRematchRequestAction>();
        if (duel->Opponent)
            MultiplayerAnalytics::RegisterRematchRequested(*duel->Opponent);
    }
}

void RemoteRematchRequestSubControl::OnActionPerformed(const RemoteRematchRequestAction& /*action*/,
                                                       const DuelSession::Player& /*provider*/) {
    // Remembers that the opponent asked first, which turns the local player's next RequestRematch
    // into an acceptance. The next game start clears it.
    awaitingRematch = true;
    RematchRequestListeners.Trigger(&RematchRequestListener::OnRematchRequest);
}

void RemoteRematchRequestSubControl::OnSync(const std::string& syncId) {
    if (syncId != rematch)
        return;
    // Removed before the rematch starts, because the end of the next game adds it again.
    if (RemoteDuel* duel = Session())
        duel->RemoveSyncListener(this, {std::string(rematch)});
    Rematch();
}

void RemoteRematchRequestSubControl::Rematch() {
    RemoteDuel* duel = Session();
    const Engine::Ref<Duel> mode = control ? control->CurrentDuel() : nullptr;
    // With a game already running, a completed barrier must not start another on top of it.
    if (duel == nullptr || !mode || GameModeManager::Instance()->IsInGame())
        return;
    // The barrier may complete after the opponent left, as when it had arrived before: the results stay, as after
    // any opponent who leaves, and the first move has nobody to pass to.
    if (!duel->IsOpponentPresent()) {
        Log::Info("The rematch came after the opponent had gone, and does not start");
        return;
    }
    if (const auto avatars = AvatarManager::Instance(); avatars && control->OpponentProfile())
        avatars->TransitionToOpponent(*control->OpponentProfile());
    if (const auto screen = mode->gameOverDisplay.As<GameOverDisplay>())
        screen->Rematch();
    // Both devices run this method, but only the one that holds the singular role passes it on, so
    // the role changes hands once per rematch. It also decides who draws the next opening stones.
    if (duel->Singular())
        duel->PassOnSingular();
}

// Timed turns.

void RemoteTurnControl::OnGameStart() {
    const Engine::Ref<Duel> mode = control ? control->CurrentDuel() : nullptr;
    // Remembers whether the hooks below were made, so that OnGameEnd undoes them only for a duel
    // that had them.
    timed = mode && mode->HasGameTag(GameTag::TimedTurns) && mode->board->timedTurnsManager;
    if (!timed)
        return;
    timedTurnsBoardManager = mode->board->timedTurnsManager;
    turns = mode->board->turnManager;
    const auto remote = mode->board->GetRemoteControlledPlayer();
    remoteController = remote ? remote->controller.As<RemoteController>() : nullptr;
    timedTurnsBoardManager->AddTimedTurnListener(this);
    // Keeps the countdown from changing the turn by itself, as each device would then do so at its
    // own moment. ContinueTurns makes the change instead, and OnGameEnd restores the setting.
    timedTurnsBoardManager->changeTurn = false;
    turns->AddTurnListener(this);
    pendingSync.clear();
    turnSync.clear();
    haltedForSync = false;
    // Listens without naming ids, since they contain the turn number and a new one is needed each
    // turn. OnSync picks out the one that matters.
    if (RemoteDuel* duel = Session())
        duel->AddSyncListener(this);
}

void RemoteTurnControl::OnGameEnd(const GameResults& /*gameResults*/) {
    if (!timed)
        return;
    timed = false;
    timedTurnsBoardManager->RemoveTimedTurnListener(this);
    timedTurnsBoardManager->changeTurn = true;
    turns->RemoveTurnListener(this);
    // OnSync may have left this listener waiting for queued actions; if it stayed, it would change
    // turns after the game.
    if (remoteController)
        remoteController->RemoveActionQueueCompletedListener(this);
    if (RemoteDuel* duel = Session())
        duel->RemoveSyncListener(this);
    CancelTurnSync();
    pendingSync.clear();
    haltedForSync = false;
}

std::string RemoteTurnControl::TurnSyncId() const {
    // Turn 7 gives "TimeTurn#7" on both devices, provided that their turn counts agree. Without a
    // turn manager the number is 0.
    return std::string(timeUp) + "#" + std::to_string(turns ? turns->GetNumberOfTurns() : 0);
}

void RemoteTurnControl::CancelTurnSync() {
    if (RemoteDuel* duel = Session(); duel && !turnSync.empty())
        duel->CancelSync(turnSync);
    turnSync.clear();
}

void RemoteTurnControl::ContinueTurns() const {
    if (timedTurnsBoardManager)
        timedTurnsBoardManager->ChangeTurns();
}

void RemoteTurnControl::OnTimedTurnComplete(Player& player) {
    // A turn in which a side has acted ends by that action on both devices; a barrier for it would never complete.
    if (!pendingSync.empty() || (remoteController && remoteController->HasActedThisTurn())) {
        Log::Info("The countdown ran out after an action of this turn");
        return;
    }
    // Set before Sync, because OnSync ignores an id that differs from pendingSync. While it is
    // set, a second end of the countdown in this turn is ignored too.
    pendingSync = TurnSyncId();
    // Until the other device's countdown has run out too, the local human may not start what the other would miss.
    if (player.IsPlayerControlled()) {
        turns->Halt(*this);
        haltedForSync = true;
    }
    Sync(pendingSync);
}

void RemoteTurnControl::Release() {
    // Proceeds only if this control has halted, so it can be called on each turn change without
    // lifting a halt that was never made.
    if (haltedForSync && turns)
        turns->Proceed(*this);
    haltedForSync = false;
}

void RemoteTurnControl::OnTurn(Player& /*player*/) {
    // The barrier of the turn before is given up, whichever device arrived at it: its completion would pass a turn
    // that has already passed, and its late notice would wait for an opponent who has moved on.
    CancelTurnSync();
    // Takes the new id only after the old barrier is cancelled, as turnSync is the only record of
    // which one to cancel.
    turnSync = TurnSyncId();
    pendingSync.clear();
    Release();
    // A queue that runs empty in the new turn would otherwise pass that turn as well.
    if (remoteController)
        remoteController->RemoveActionQueueCompletedListener(this);
}

void RemoteTurnControl::OnSync(const std::string& syncId) {
    // Only the barrier this device waits at counts. While it waits at "TimeTurn#8", a completion
    // of "TimeTurn#7" is ignored, as it would end the wrong turn.
    if (pendingSync.empty() || syncId != pendingSync)
        return;
    pendingSync.clear();
    Release();
    // Actions the opponent made in time may still be playing here. The turn then changes in
    // OnActionQueueCompleted, after the last of them.
    if (remoteController && remoteController->HasActionsQueued()) {
        remoteController->AddActionQueueCompletedListener(this);
        return;
    }
    ContinueTurns();
}

void RemoteTurnControl::OnActionQueueCompleted() {
    // Listens for one emptying of the queue only, so later ones do not change the turn again.
    if (remoteController)
        remoteController->RemoveActionQueueCompletedListener(this);
    ContinueTurns();
}

// The final point rank.

void RemoteGameOverResultControl::OnInitializeRemoteDuel() {
    // A rank held from an earlier duel is no rank of this one, bot games included.
    receivedRank.reset();
    if (RemoteDuel* duel = Session())
        duel->AddActionPerformedListener<RemoteGameOverRankAction>(this);
}

void RemoteGameOverResultControl::OnTerminateRemoteDuel() {
    if (RemoteDuel* duel = Session())
        duel->RemoveActionPerformedListener<RemoteGameOverRankAction>(this);
}

void RemoteGameOverResultControl::OnGameStart() {
    receivedRank.reset();
    Board* board = BoardOf(control.Get());
    rankManager = board ? board->pointRankBoardManager : nullptr;
    if (rankManager)
        rankManager->AddRankFinalizedListener(this);
}

void RemoteGameOverResultControl::OnGameEnd(const GameResults& /*gameResults*/) {
    // Only the hook is removed. receivedRank stays until the next start, so the game-over screen
    // can still read it.
    if (rankManager)
        rankManager->RemoveRankFinalizedListener(this);
}

void RemoteGameOverResultControl::OnRankFinalized(Rank rank) {
    RemoteGameOverRankAction action;
    action.rank = static_cast<std::int64_t>(rank);
    SendAction(action);
}

void RemoteGameOverResultControl::OnActionPerformed(const RemoteGameOverRankAction& action,
                                                    const DuelSession::Player& /*provider*/) {
    // Checked at 64 bits, before the cast below narrows the value: 4294967297 would shrink to 1
    // and could pass for a real rank.
    if (action.rank < static_cast<std::int64_t>(Rank::None) || action.rank > static_cast<std::int64_t>(Rank::Perfect)) {
        RejectPeer(Engine::Format("the point rank {}", action.rank));
        return;
    }
    // Stored before the listeners hear of it, so a screen that opens later can read the rank from
    // the field instead.
    receivedRank = static_cast<std::int32_t>(action.rank);
    OpponentGameOverResultReceivedListeners.Trigger(
        &OpponentGameOverResultReceivedListener::OnOpponentGameOverResultReceived, *receivedRank);
}

ULVARO_REGISTER(RemotePowerupDraw);

void RemotePowerupDraw::Describe(Engine::TypeBuilder<RemotePowerupDraw>& type) {
    type.Base<Engine::Component>();
}
