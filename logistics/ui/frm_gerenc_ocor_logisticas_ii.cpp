/*
 * Collects the filters for the logistics occurrences report, runs its query and opens the preview.
 * The first show fills both check lists and ticks their first entry. Printing goes from the
 * template's own check to imprime, which validates the period and the two lists, turns the ticked
 * codes into text lists for the query, and passes rows and header to RelatorioOcorrenciasII. The
 * driver or salesman choice selects the query, while the synthetic or analytic choice only reaches
 * the report through its header.
 */
#include "logistics/ui/frm_gerenc_ocor_logisticas_ii.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/sql_filters.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/ocorrencias_logisticas.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// "(1,2)" from the checked entries' codes; "(000)" stands for all.
QString listaDeCodigos(const app::InListFilter &filtro)
{
    QStringList codigos;
    // Codes 3 and 7 become "(3,7)", and a value that converts to 0 is written "000". An empty
    // filter would give "()", which is why imprime refuses empty selections before calling this.
    for (const QVariant &v : filtro.values)
        codigos << (v.toInt() == 0 ? u"000"_s : v.toString());
    return u"("_s + codigos.join(u',') + u")"_s;
}

} // namespace

TfrmGerenc_Ocor_LogisticasII::TfrmGerenc_Ocor_LogisticasII(QWidget *parent)
    : TfrmGerenc_Ocor_LogisticasII(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmGerenc_Ocor_LogisticasII::TfrmGerenc_Ocor_LogisticasII(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"frmGerenc_Ocor_LogisticasII"_s);
    setWindowTitle(u":: Gerenc.Ocorrências Logísticas II ::"_s);
    // The template's date fields are hidden because this form has its own period group, and
    // imprime reads only that one.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    auto *layout = new QVBoxLayout(body());
    auto *form = new QFormLayout;
    cbxOcorrencias = new TRyCheckCombo(body());
    cbxOcorrencias->setObjectName(u"cbxOcorrencias"_s);
    cbxVendedores = new TRyCheckCombo(body());
    cbxVendedores->setObjectName(u"cbxVendedores"_s);
    // The combos' text is later split into codes by the filter builders, so both use the same
    // comma delimiter.
    for (TRyCheckCombo *c : {cbxOcorrencias, cbxVendedores}) {
        c->setDelimiter(u","_s);
        c->setMinimumWidth(320);
    }
    form->addRow(u"Núm. Ocorrência"_s, cbxOcorrencias);
    form->addRow(u"Vendedor"_s, cbxVendedores);
    layout->addLayout(form);
    // Builds a titled pair of options and stores the buttons through the pointer references, with
    // the first one checked. Each pair has its own group box as parent, which keeps the two
    // choices independent: Qt makes radio buttons exclusive among siblings.
    const auto grupo = [this, layout](const QString &titulo, QRadioButton *&a, const QString &ta,
                                      QRadioButton *&b, const QString &tb) {
        auto *g = new QGroupBox(titulo, body());
        auto *h = new QHBoxLayout(g);
        a = new QRadioButton(ta, g);
        b = new QRadioButton(tb, g);
        a->setChecked(true);
        h->addWidget(a);
        h->addWidget(b);
        h->addStretch();
        layout->addWidget(g);
    };
    grupo(u"Tipo de Consulta"_s, rbPorMotorista, u"Por Motorista"_s, rbPorVendedor,
          u"Por Vendedor"_s);
    grupo(u"Tipo"_s, rbSintetico, u"Sintético"_s, rbAnalitico, u"Analítico"_s);
    auto *periodo = new QGroupBox(u"Período"_s, body());
    auto *datas = new QHBoxLayout(periodo);
    dtpDe = new QDateEdit(periodo);
    dtpDe->setObjectName(u"dtpDe"_s);
    dtpAte = new QDateEdit(periodo);
    dtpAte->setObjectName(u"dtpAte"_s);
    datas->addWidget(new QLabel(u"De"_s, periodo));
    datas->addWidget(dtpDe);
    datas->addWidget(new QLabel(u"Até"_s, periodo));
    datas->addWidget(dtpAte);
    datas->addStretch();
    for (QDateEdit *d : {dtpDe, dtpAte}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
        d->setDate(QDate::currentDate());
    }
    layout->addWidget(periodo);
    layout->addStretch();
}

void TfrmGerenc_Ocor_LogisticasII::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    // The lists are filled on the first show only, so ticks and dates survive hiding and showing
    // the form.
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmGerenc_Ocor_LogisticasII::FormShow()
{
    const int company = db::currentCompany();
    cbxOcorrencias->clearItems();
    for (const QString &item : ItensOcorrenciasAtivas(db_, company))
        cbxOcorrencias->addCheckItem(item);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    cbxVendedores->clearItems();
    // The "all" entry must go in first, since the loop below ticks index 0 as the starting choice.
    cbxVendedores->addCheckItem(u"000-TODOS"_s);
    for (const app::LookupItem &item :
         app::ComboVendedoresAtivos(db_, app::lookupScope(db_, company, usuario.userCode), false))
        cbxVendedores->addCheckItem(item.text, item.code);
    for (TRyCheckCombo *c : {cbxOcorrencias, cbxVendedores}) {
        c->unselectAll();
        c->setChecked(0, true);
    }
}

bool TfrmGerenc_Ocor_LogisticasII::actImprimirExecute()
{
    // The template may veto the print; nothing has changed on screen at that point.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    setCursor(Qt::WaitCursor);
    stbPainel0->setText(u"Aguarde..."_s);
    // The cursor and the status text are restored after this call. The method returns true even
    // when imprime stops at one of its checks, so the result doesn't tell whether a report was
    // shown.
    ui::guarded([this] { imprime(); });
    unsetCursor();
    stbPainel0->clear();
    return true;
}

void TfrmGerenc_Ocor_LogisticasII::imprime()
{
    // Equal dates pass, so a single day such as 10/03 to 10/03 is a valid period.
    if (dtpAte->date() < dtpDe->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        dtpAte->setFocus();
        return;
    }
    // The filter is built from the combo's displayed text, and an empty result means nothing was
    // ticked. "All" counts as a selection because it has an entry of its own.
    const app::InListFilter ocorrencias = app::MontaFiltroTiposMovimento(cbxOcorrencias->text());
    if (ocorrencias.isEmpty()) {
        MensagemSistema(u"Ocorrência deve ser selecionada"_s, u"I"_s);
        cbxOcorrencias->setFocus();
        return;
    }
    const app::InListFilter vendedores = app::MontaFiltroVendedores(cbxVendedores->text());
    if (vendedores.isEmpty()) {
        MensagemSistema(u"Por favor, informe ao menos um vendedor."_s, u"I"_s);
        cbxVendedores->setFocus();
        return;
    }
    // Read once, so that the query, the error text and the report's header all follow the same
    // choice.
    const bool porMotorista = rbPorMotorista->isChecked();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    FiltroOcorrenciasII f;
    f.inicio = dtpDe->date();
    f.fim = dtpAte->date();
    f.ocorrencias = listaDeCodigos(ocorrencias);
    f.vendedores = listaDeCodigos(vendedores);
    f.habVisSup = app::lookupScope(db_, db::currentCompany(), usuario.userCode).habVisSuper;
    f.usuario = usuario.userCode;
    db::RowSet linhas;
    try {
        // The same query serves both the synthetic and the analytic report. If it fails, the user
        // gets the original message and no preview is opened.
        linhas = ConsultaOcorrenciasAnalitico(db_, db::currentCompany(), porMotorista, f);
    } catch (const std::exception &e) {
        MensagemSistema((porMotorista ? u"Erro ao gerar relatório por motorista! Msg.Original: "_s
                                      : u"Erro ao gerar relatório por vendedor! Msg.Original: "_s) +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    CabecalhoOcorrenciasII c;
    c.porMotorista = porMotorista;
    c.analitico = rbAnalitico->isChecked();
    c.periodo = dtpDe->text() + u" à "_s + dtpAte->text();
    // The header shows the occurrences as they read in the combo, but the salesmen as the code
    // list sent to the query, such as "(000)" for all.
    c.ocorrencias = cbxOcorrencias->text();
    c.vendedores = f.vendedores;
    // The issue time comes from the database server, not from the workstation's clock.
    c.emissao = db::DataHoraServidor(db_);
    report::ShowPreview(RelatorioOcorrenciasII(linhas, c), windowTitle(), this);
}

} // namespace tarvo::logistics
