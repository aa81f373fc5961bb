/*
 * Builds a filter form, turns its state into one stored-procedure call and previews the resulting
 * customer list. The constructor only creates the widgets; FormShow loads the lists from the
 * database and resets the filters, so it has to run before a print can have real choices. A print
 * goes through actImprimirExecute to imprime, which checks the input, runs the query and fills a
 * heading from the same widgets. The heading therefore describes exactly the filters that were
 * sent.
 */
#include "reports/ui/frm_clientes.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/text_collation.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "reports/customer_list.h"
#include "reports/report_forms.h"
#include "reports/ui/opcoes_relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

QPointer<TfrmClientes> frmClientes;

TfrmClientes::TfrmClientes(QWidget *parent)
    : TfrmClientes(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmClientes::TfrmClientes(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmClientes"_s, Caption(), u"UfrmClientes"_s, parent)
{
    // The most recently constructed form takes over the global pointer, even if an earlier one
    // still exists.
    frmClientes = this;
    auto *form = new QFormLayout(body());
    const auto combo = [&](const QString &nome) {
        auto *c = new QComboBox(body());
        c->setObjectName(nome);
        c->setMinimumWidth(300);
        return c;
    };
    cbbVendedor = combo(u"cbbVendedor"_s);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    dbLckCidCli = combo(u"dbLckCidCli"_s);
    form->addRow(u"Cidade"_s, dbLckCidCli);
    // A list offers no way back to "no city" by itself, so Ctrl+Del sets the index to -1.
    // WidgetShortcut limits the key to the moment when this combo has the focus.
    auto *limpa = new QShortcut(QKeySequence(u"Ctrl+Del"_s), dbLckCidCli);
    limpa->setContext(Qt::WidgetShortcut);
    connect(limpa, &QShortcut::activated, this, [this] { dbLckCidCli->setCurrentIndex(-1); });
    cbbCondPagto = combo(u"cbbCondPagto"_s);
    form->addRow(u"Cond. Pagto"_s, cbbCondPagto);
    auto *opcoes = new QHBoxLayout;
    wwrdgSituacao = new TOpcoesRelatorio(u"wwrdgSituacao"_s, u"Situação"_s,
                                         {u"Ambos"_s, u"Ativos"_s, u"Inativos"_s}, 1, body());
    wwrdgOrdem = new TOpcoesRelatorio(u"wwrdgOrdem"_s, u"Ordenação"_s,
                                      {u"Cliente"_s, u"Vendedor"_s, u"Cidade"_s, u"Cond. Pgto"_s},
                                      2, body());
    wwrdgCliAtivos =
        new TOpcoesRelatorio(u"wwrdgCliAtivos"_s, u"Filtro Clientes"_s,
                             {u"Todos os Clientes"_s, u"Cadast. no Período"_s}, 1, body());
    auto *filtros = new QGroupBox(u"Filtros"_s, body());
    auto *marcas = new QVBoxLayout(filtros);
    ckbdesc = new QCheckBox(u"Com desconto"_s, filtros);
    ckbdesc->setObjectName(u"ckbdesc"_s);
    ckbcred = new QCheckBox(u"S/ controle de crédito"_s, filtros);
    ckbcred->setObjectName(u"ckbcred"_s);
    marcas->addWidget(ckbdesc);
    marcas->addWidget(ckbcred);
    for (QWidget *w :
         std::initializer_list<QWidget *>{wwrdgSituacao, wwrdgOrdem, wwrdgCliAtivos, filtros})
        opcoes->addWidget(w);
    form->addRow(opcoes);
    form->addRow(grpPeriodo);
}

TfrmClientes::~TfrmClientes()
{
    // Clears the pointer only if it still refers to this form; a newer form that has replaced it
    // stays registered.
    if (frmClientes == this)
        frmClientes = nullptr;
}

QString TfrmClientes::Caption()
{
    return u":: Relação de Clientes ::"_s;
}

// Reloads the lists and resets the filters on each show, so choices made in an earlier show are
// lost.
void TfrmClientes::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
    PreencheComboCondicoesPagamento(db_, scope, true, cbbCondPagto);
    cbbCondPagto->setCurrentIndex(cbbCondPagto->count() > 0 ? 0 : -1);
    dbLckCidCli->clear();
    // The collation clause continues the ORDER BY, so it must remain the last piece of the
    // statement.
    QSqlQuery q = db_.exec(u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ?"
                           " ORDER BY DESCRICAO"_s +
                               db::textCollationClause(db_.engine()),
                           {db::currentCompany()});
    while (q.next())
        dbLckCidCli->addItem(q.value(1).toString(), q.value(0));
    // Qt selects the first item added to an empty combo. Without this reset the form would open
    // filtered by the alphabetically first city.
    dbLckCidCli->setCurrentIndex(-1);
    wwrdgSituacao->setItemIndex(0);
    wwrdgOrdem->setItemIndex(0);
    wwrdgCliAtivos->setItemIndex(0);
    ckbdesc->setChecked(false);
    ckbcred->setChecked(false);
}

// The result starts as false and changes only when imprime returns, so a print cut short by an
// exception does not count as printed. FinalizaStatus follows the guarded call on refusal as well
// as success.
bool TfrmClientes::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TfrmClientes::imprime()
{
    if (!TfrmTempRel::actImprimirExecute() || !ValidaPeriodo(u"Data inicial maior que a final!"_s))
        return false;
    const int empresa = db::currentCompany();
    const bool noPeriodo = wwrdgCliAtivos->ItemIndex() == 1;
    // Registration dates matter only when they filter the list, so they are checked only then. An
    // Error here ends the print with its own message; other exceptions pass on to the guarded
    // call.
    if (noPeriodo) {
        try {
            ConfereDatasCadastro(db_, empresa);
        } catch (const Error &e) {
            MensagemSistema(u"Erro ao realizar pesquisa. DT_CADASTRO com formato inválido. Caso o"
                            " erro persista entre em contato com o Suporte Tecnico. - Msg Org: "_s +
                                e.message(),
                            u"E"_s);
            return false;
        }
    }
    // This user setting is used twice: as PORDEM_CLI in the query and, when it equals 1, to set
    // razaoSocial in the heading.
    const int tipoNome =
        db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                   {empresa, EscopoUsuario().user})
            .toInt();
    static const QString situacoes[] = {u"T"_s, u"S"_s, u"N"_s};
    // Positions follow the captions: "Ambos" gives T, "Ativos" S and "Inativos" N. Clamping keeps
    // the array access in range, so an index of -1 becomes 0 and means "Ambos".
    const int situacao = std::clamp(wwrdgSituacao->ItemIndex(), 0, 2);
    const int vendedor = CodigoItem(cbbVendedor->currentText());
    // No chosen city is sent as 0. PORDEM counts from 1, so "Cidade" at index 2 becomes 3.
    const db::RowSet rows = SP_ERP_CONS_CLIENTESPORVENDEDOR(
        db_, {.PCOD_EMP = empresa,
              .PCOD_VEND = vendedor,
              .PCOD_CID = dbLckCidCli->currentIndex() < 0 ? 0 : dbLckCidCli->currentData().toInt(),
              .PSITUACAO = situacoes[situacao],
              .PDESCONTO = ckbdesc->isChecked() ? u"S"_s : u"N"_s,
              .PSEM_CONTROLE_CREDITO = ckbcred->isChecked() ? u"S"_s : u"N"_s,
              .PORDEM = wwrdgOrdem->ItemIndex() + 1,
              .PCOND_PAGTO = CodigoItem(cbbCondPagto->currentText()),
              .PORDEM_CLI = tipoNome,
              .PDT_INI = wwdtpIni->date(),
              .PDT_FINAL = wwdtpFim->date(),
              .PCLIATIVOS = noPeriodo ? 1 : 0});
    // Must keep the order of the wwrdgOrdem captions, since the same index selects from both.
    static const QString ordens[] = {u"Por Cliente"_s, u"Por Vendedor"_s, u"Por Cidade"_s,
                                     u"Por Cond. Pagto"_s};
    CabecalhoRelacaoClientes cab;
    cab.vendedor = cbbVendedor->currentText();
    cab.periodo = noPeriodo ? u"Período : "_s + TextoPeriodo(wwdtpIni->date(), wwdtpFim->date())
                            : u"Período : Todos clientes exibidos"_s;
    // A chosen city takes its name from the first row; with an empty result there is no row to
    // read, so the combo text serves instead.
    cab.cidade =
        dbLckCidCli->currentIndex() < 0
            ? u"Todas"_s
            : (rows.isEmpty() ? dbLckCidCli->currentText() : rows.value(0, u"CIDADE"_s).toString());
    cab.situacao = wwrdgSituacao->opcao(situacao)->text();
    cab.filtros =
        (ckbdesc->isChecked() ? u"Com Desconto"_s : u"Sem Desconto"_s) +
        (ckbcred->isChecked() ? u" e Sem Controle de Crédito"_s : u" e Com Controle de Crédito"_s);
    cab.condicao = cbbCondPagto->currentText();
    cab.ordem = ordens[std::clamp(wwrdgOrdem->ItemIndex(), 0, 3)];
    // These flags are set only when the filter leaves the field open: seller code 0, or "Ambos"
    // for the situation.
    cab.mostraVendedor = vendedor == 0;
    cab.mostraSituacao = situacao == 0;
    cab.razaoSocial = tipoNome == 1;
    cab.emissao = db::DataHoraServidor(db_);
    report::ShowPreview(DesenhaRelacaoClientes(rows, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
