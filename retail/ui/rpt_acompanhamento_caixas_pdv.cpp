/*
 * Asks for a period, branch, user, register and type, and prints the register follow-up from them.
 * The constructor fills the combos from the database once; actImprimirExecute turns their texts
 * and positions back into filter values, runs the query and passes the built document to
 * MostraRelatorio. That member is a replaceable function, so the printout can be sent elsewhere
 * than the preview. Combo texts carry their code before the first hyphen, and the print step
 * depends on that form.
 */
#include "retail/ui/rpt_acompanhamento_caixas_pdv.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "retail/acompanhamento_caixas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

// Takes the application's connection, so the context must have one before the window is created by
// this route.
TrptrelAcompanhamentoCaixasPDV::TrptrelAcompanhamentoCaixasPDV(QWidget *parent)
    : TrptrelAcompanhamentoCaixasPDV(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelAcompanhamentoCaixasPDV::TrptrelAcompanhamentoCaixasPDV(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"rptrelAcompanhamentoCaixasPDV"_s);
    setWindowTitle(u":: Acompanhamento Caixas PDV ::"_s);
    MostraRelatorio = [this](const report::Document &d) {
        report::ShowPreview(d, windowTitle(), this);
    };
    // Ticked and then hidden, so the period stays mandatory and the user cannot switch that off.
    ckbSYSPerObrigatorio->setChecked(true);
    ckbSYSPerObrigatorio->hide();
    // Today comes from the database clock, not the workstation's, and both ends start on it: a
    // one-day period.
    const QString hoje = db_.serverDateTime().date().toString(u"dd/MM/yy"_s);
    mskDtIni->setText(hoje);
    mskDtFim->setText(hoje);
    auto *criterios = new QWidget(body());
    criterios->setMaximumWidth(560);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(criterios, 0, Qt::AlignLeft);
    corpo->addWidget(new QLabel(u"Somente Zorbel Tarvo"_s, body()));
    corpo->addStretch(1);
    auto *form = new QFormLayout(criterios);
    const int empresa = db::currentCompany();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    cbFilial = new QComboBox(criterios);
    cbFilial->setObjectName(u"cbFilial"_s);
    cbFilial->setMinimumWidth(280);
    PreencheComboFiliais(db_, app::lookupScope(db_, empresa, usuario.userCode), true, cbFilial);
    // The branch filler may have put this row in already; it is added only when missing, so that
    // it never appears twice.
    if (cbFilial->findText(u"000-TODAS"_s) < 0)
        cbFilial->insertItem(0, u"000-TODAS"_s);
    cbFilial->setCurrentIndex(0);
    form->addRow(u"Filial"_s, cbFilial);
    cbUsuario = new QComboBox(criterios);
    cbUsuario->setObjectName(u"cbUsuario"_s);
    cbUsuario->addItem(u"TODOS"_s);
    // Offers just the users with an order of this company in situation F or A that carries a sale
    // number; a number of blanks counts as none.
    QSqlQuery usuarios = db_.exec(u"SELECT DISTINCT USUARIO FROM PV_PEDIDO WHERE COD_EMP = ? AND "
                                  "COALESCE(TRIM(NUMVENPDV), '') <> '' AND SITUACAO IN ('F', 'A') "
                                  "AND USUARIO IS NOT NULL ORDER BY USUARIO"_s,
                                  {empresa});
    while (usuarios.next())
        cbUsuario->addItem(usuarios.value(0).toString());
    form->addRow(u"Usuário"_s, cbUsuario);
    cbCaixa = new QComboBox(criterios);
    cbCaixa->setObjectName(u"cbCaixa"_s);
    cbCaixa->addItem(u"000-TODOS"_s);
    QSqlQuery caixas = db_.exec(u"SELECT COD_CAIXA, DESCRICAO FROM PV_CAIXAS WHERE COD_EMP = ? "
                                "ORDER BY COD_CAIXA"_s,
                                {empresa});
    // Register 5 becomes "005-CAIXA 05". Printing takes the text before the first hyphen and reads
    // "005" as 5, so hyphens in the description do no harm.
    while (caixas.next())
        cbCaixa->addItem(caixas.value(0).toString().rightJustified(3, u'0') + u"-"_s +
                         caixas.value(1).toString());
    form->addRow(u"Caixa"_s, cbCaixa);
    cbTipo = new QComboBox(criterios);
    cbTipo->setObjectName(u"cbTipo"_s);
    // The order matters: the position is sent as PTIPO, and position 1 also selects the analytic
    // layout.
    cbTipo->addItems({u"Sintético (por data)"_s, u"Analítico (por data e caixa)"_s});
    form->addRow(u"Tipo"_s, cbTipo);
}

// Returns true only once the document has been handed to MostraRelatorio; a refusal by the base
// class, an inverted period, a failed query or an empty result gives false.
bool TrptrelAcompanhamentoCaixasPDV::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    const QDate inicio = lerDataBR(mskDtIni->text()).value_or(QDate());
    const QDate fim = lerDataBR(mskDtFim->text()).value_or(QDate());
    // Equal dates pass, giving a report of one day.
    if (fim < inicio) {
        stbPainel0->clear();
        MensagemSistema(u"A data inicial não pode ser maior que a data final!"_s, u"I"_s);
        return false;
    }
    stbPainel0->setText(u"Aguarde, gerando relatório..."_s);
    db::RowSet linhas;
    try {
        linhas = PRC_ERP_ACOMP_CAIXAS_PDV(
            db_, {.PCOD_EMP = db::currentCompany(),
                  .PCOD_DIV = cbFilial->currentText().section(u'-', 0, 0).toInt(),
                  .PDT_INI = inicio,
                  .PDT_FIM = fim,
                  .PUSUARIO = cbUsuario->currentText().trimmed(),
                  .PCAIXA = cbCaixa->currentText().section(u'-', 0, 0).toInt(),
                  .PTIPO = cbTipo->currentIndex()});
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u"ERRO ao pesquisar relatório!\nMsg.Original : "_s + errorMessage(e), u"E"_s);
        return false;
    }
    // Cleared before the empty check, so the waiting text does not stay behind the message.
    stbPainel0->clear();
    if (linhas.isEmpty()) {
        MensagemSistema(u"Não há dados a serem exibidos com os filtros informados!"_s, u"I"_s);
        return false;
    }
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    MostraRelatorio(MontaAcompanhamentoCaixas(
        linhas, {usuario.nickname, cbCaixa->currentText(), cbUsuario->currentText(), inicio, fim,
                 cbTipo->currentIndex() == 1, db_.serverDateTime()}));
    return true;
}

} // namespace tarvo::retail
