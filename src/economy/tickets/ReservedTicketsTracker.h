#pragma once

#include <string>

/// Stores reservations of tickets, so that killing the game does not save the ticket. The player's record is one.
struct ReservedTicketsTracker {
    virtual ~ReservedTicketsTracker() = default;
    virtual bool IsTicketReserved(const std::string& ticket) const = 0;
    virtual void ReserveTicket(const std::string& ticket) = 0;
    virtual void ClearTicket(const std::string& ticket) = 0;
};
