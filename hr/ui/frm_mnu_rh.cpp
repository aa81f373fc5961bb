/*
 * Gives each of the two personnel menus its window name, caption, system identifier and menu
 * table, and leaves the rest to ModuleMenuWindow. Caption() is static, so it can be called while
 * the base class is still being constructed.
 */
#include "hr/ui/frm_mnu_rh.h"

#include "hr/menu_rh.h"
#include "hr/rh_comum.h"

namespace tarvo::hr {

using namespace Qt::StringLiterals;

TfrmMnuDepartamentoPessoal::TfrmMnuDepartamentoPessoal(QWidget *parent)
    : ModuleMenuWindow(u"TfrmMnuDepartamentoPessoal"_s, Caption(), SistemaDepartamentoPessoal(),
                       TabelaMenuDepartamentoPessoal(), parent)
{
}

QString TfrmMnuDepartamentoPessoal::Caption()
{
    return u":: Departamento Pessoal ::"_s;
}

TfrmMnuDpPessoal::TfrmMnuDpPessoal(QWidget *parent)
    : ModuleMenuWindow(u"TfrmMnuDpPessoal"_s, Caption(), SistemaDeptoPessoal(),
                       TabelaMenuDpPessoal(), parent)
{
}

QString TfrmMnuDpPessoal::Caption()
{
    return u"Mód. Depto Pessoal"_s;
}

} // namespace tarvo::hr
