/*
 * Constructs the picture button by passing its parent to the button template.
 */
#include "UIAnimButton.h"

cUIAnimButton::cUIAnimButton(vrx::cView* parent) : cButtonT<vrx::cAnimButton>(parent) {}
