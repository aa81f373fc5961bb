/*
 * Sets up the record form for VD_FRETE_FIXO and plugs this table's rules into the base form's save
 * and delete. The constructor declares query, search option, grid and editors, while the overrides
 * hand the current row to functions kept in the logistics rules. The CadastroFreteFixo descriptor
 * supplies the menu and item and is passed again to the save and delete rules, so all of them
 * refer to the same registration.
 */
#include "logistics/ui/frm_frete_fixo.h"

#include "framework/core/messages.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "logistics/regras/cadastros_logistica.h"
#include "logistics/ui/listas_logistica.h"

#include <QLineEdit>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

TfrmFreteFixo::TfrmFreteFixo(QWidget *parent)
    : TfrmFreteFixo(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmFreteFixo::TfrmFreteFixo(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmFreteFixo"_s, u":: Frete Fixo por UF ::"_s,
                            u"VD_FRETE_FIXO"_s, u"Logística"_s, CadastroFreteFixo().menu,
                            CadastroFreteFixo().item)
{
    setConsulta(u"SELECT * FROM VD_FRETE_FIXO"_s, u"COD_EMP"_s, u"UF"_s);
    setOpcoes({{u"UF"_s, u"UF"_s, false, u"UF"_s}});
    setGridColumns({{u"UF"_s, u"UF"_s},
                    {u"VR_FRETE"_s, u"Valor Frete"_s},
                    {u"USUARIO_CADASTRO"_s, u"Usuário Cadastro"_s},
                    {u"DT_HR_CADASTRO"_s, u"Data/Hora Cadastro"_s},
                    {u"USUARIO_ALT"_s, u"Usuário Alteração"_s},
                    {u"DT_HR_ALT"_s, u"Data/Hora Alteração"_s}});
    // The state is picked from a list instead of typed, so UF receives one of the codes
    // ListaEstados offers.
    addCombo("dblcbUF", "UF", u"UF"_s, ListaEstados(db));
    addNumber("dbedtVrFrete", "VR_FRETE", u"Valor Frete"_s, 2);
    addSection(u"(Valor será considerado na primeira parcela do título)"_s);
    addSection(u"Cadastro"_s);
    addDisplay("dbedtUsuarioCad", "USUARIO_CADASTRO", u"Usuário"_s);
    addDisplay("dbedtDtHrCad", "DT_HR_CADASTRO", u"Data/Hora"_s);
    addSection(u"Alteração"_s);
    addDisplay("dbedtUsuarioAlt", "USUARIO_ALT", u"Usuário"_s);
    addDisplay("dbedtDtHrAlt", "DT_HR_ALT", u"Data/Hora"_s);
}

commercial::Recusa TfrmFreteFixo::verificaGravacao()
{
    return VerificaFreteFixo(registros());
}

void TfrmFreteFixo::antesDeGravar(bool inserindo)
{
    // The shared registration step runs first and the freight's own stamp second, both on the same
    // row and both told whether it is an insert.
    AntesDeGravarCadastro(conexao(), CadastroFreteFixo(), registros(), inserindo);
    CarimbaFreteFixo(conexao(), registros(), inserindo);
}

void TfrmFreteFixo::actSalvarExecute()
{
    // Only database errors are turned into a message here; any other exception passes on to the
    // caller.
    try {
        TfrmRegistroComercial::actSalvarExecute();
    } catch (const db::DbError &e) {
        // A second value for a state the company has: the row stays in edit.
        MensagemSistema(MensagemFalhaFreteFixo(e.originalMessage()), u"I"_s);
    }
}

void TfrmFreteFixo::aoExcluir()
{
    AntesDeExcluirCadastro(conexao(), CadastroFreteFixo());
}

} // namespace tarvo::logistics
