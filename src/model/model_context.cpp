/*
 * Gathers the character options afresh on each call, so a changed ConvertSpecialChars setting
 * counts at once.
 */
#include "model/model_context.h"

#include "config/settings.h"

namespace jov {

CharOptions FileContext::Chars() const {
  CharOptions options;
  options.directChars = directChars;
  options.convertSpecialChars = settings.IsOn(SettingId::ConvertSpecialChars);
  return options;
}

}  // namespace jov
