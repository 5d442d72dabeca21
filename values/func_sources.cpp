/*
 * Holds one null source of each kind and points every TFuncSources slot at them from construction,
 * so a lookup never meets a null pointer. Each setter maps nullptr back to its null source. Any
 * other pointer is only stored and never deleted, so the caller keeps ownership and the source
 * must outlive its use.
 */
#include "values/func_sources.h"

namespace vesk {

namespace {

TFuncComponentSource gNullComponents;
TFuncGameSource gNullGame;
TFuncFileSource gNullFiles;
TFuncDesktopSource gNullDesktop;
TFuncTableSource gNullTables;

}  // namespace

TFuncSources::TFuncSources()
    : components_(&gNullComponents), game_(&gNullGame), files_(&gNullFiles), desktop_(&gNullDesktop),
      tables_(&gNullTables) {}

void TFuncSources::SetComponents(TFuncComponentSource* s) { components_ = s ? s : &gNullComponents; }
void TFuncSources::SetGame(TFuncGameSource* s) { game_ = s ? s : &gNullGame; }
void TFuncSources::SetFiles(TFuncFileSource* s) { files_ = s ? s : &gNullFiles; }
void TFuncSources::SetDesktop(TFuncDesktopSource* s) { desktop_ = s ? s : &gNullDesktop; }
void TFuncSources::SetTables(TFuncTableSource* s) { tables_ = s ? s : &gNullTables; }

}  // namespace vesk
