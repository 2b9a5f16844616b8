// The play scene's pause, exit and return-home buttons, and the revive confirmation.
#include "powerups/UIController.h"

void UIController::DescribeFlow(ld::FieldList& f) { (void)f; }
void UIController::Onpause() {}
void UIController::Onresume() {}
void UIController::Dissmissexit() {}
void UIController::sendUserTomain() {}
void UIController::showInterstial() {}
void UIController::GetToHome() {}
void UIController::ExitDialog() {}
void UIController::playEffect() {}
void UIController::LoadrewardAd() {}
void UIController::confirmReward() {}
