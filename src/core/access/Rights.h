#pragma once

#include <QString>

class Connection;

// Every core operation that writes to a register calls one of these first, so
// the access-control list holds for the window and the command line alike.
// Both raise PctError with the text below when the rights do not allow the write.
void RequireChangeRights(const Connection &connection);    // Change or Super-User
void RequireSuperUserRights(const Connection &connection); // Super-User only

// "Your access rights to this register are Read-Only: changes cannot be saved."
QString RightsRefusalText(int code);
