/*
 * Runs the monthly goal report for one or more ticked sellers, measured in value, quantity, orders
 * or served customers. monta() builds the widgets and sets the defaults, and actImprimirExecute()
 * validates them, calls the procedure with parametros() and keeps the rows in resultado_. The rows
 * then go to the print preview or to a grid. The number from meta() travels with them at each
 * step, because the procedure, the preview heading and the grid must agree on the measure.
 */
#include "commissions/ui/rpt_rel_meta_mensal_vend.h"

#include "commissions/relatorio_meta_mensal.h"
#include "commissions/ui/frm_meta_vend_grid.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/sql_filters.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// Creates one exclusive button per entry and stores it through the matching pointer. Both lists
// run in parallel, so textos needs at least as many items as botoes, and botoes must not be empty.
// The first button is checked, so the callers' order sets the defaults: R$, order date and grid.
QGroupBox *grupo(QWidget *pai, const QString &titulo, const QList<QRadioButton **> &botoes,
                 const QStringList &textos)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    auto *b = new QButtonGroup(g);
    for (qsizetype i = 0; i < botoes.size(); ++i) {
        *botoes[i] = new QRadioButton(textos[i], g);
        l->addWidget(*botoes[i]);
        b->addButton(*botoes[i]);
    }
    (*botoes[0])->setChecked(true);
    return g;
}

QString texto(const QDate &d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

} // namespace

TrptrelMetaMensalVend::TrptrelMetaMensalVend(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"rptrelMetaMensalVend"_s);
    setWindowTitle(u":: Relatório Mensal - Vendedor ::"_s);
    // The window's own period pickers stand in for the template's.
    for (QWidget *w : std::initializer_list<QWidget *>{lblDtIni, lblDtFim, mskDtIni, mskDtFim})
        if (w)
            w->hide();
    monta();
}

void TrptrelMetaMensalVend::monta()
{
    auto *layout = new QVBoxLayout(body());
    auto *g = new QGridLayout;
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    ckbVendedores = new TRyCheckCombo(body());
    ckbVendedores->setObjectName(u"ckbVendedores"_s);
    ckbVendedores->setDelimiter(u","_s);
    // The cast gives both list items the same pointer type; without it the braced list has no
    // single type to deduce and the loop does not compile.
    for (QComboBox *c : {cbbFilial, static_cast<QComboBox *>(ckbVendedores)})
        c->setMinimumWidth(340);
    wwdtpIni = new QDateEdit(body());
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim = new QDateEdit(body());
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    edtDiasCorridos = new QLineEdit(body());
    edtDiasCorridos->setObjectName(u"edtDiasCorridos"_s);
    // Limits the entry to 0 to 99, but a validator does not stop the box from being left empty, so
    // actImprimirExecute() tests for that.
    edtDiasCorridos->setValidator(new QIntValidator(0, 99, edtDiasCorridos));
    edtDiasCorridos->setMaximumWidth(60);
    g->addWidget(new QLabel(u"Filial"_s, body()), 0, 0);
    g->addWidget(cbbFilial, 0, 1, 1, 3);
    g->addWidget(new QLabel(u"Vendedor"_s, body()), 1, 0);
    g->addWidget(ckbVendedores, 1, 1, 1, 3);
    g->addWidget(new QLabel(u"Período"_s, body()), 2, 0);
    g->addWidget(wwdtpIni, 2, 1);
    g->addWidget(new QLabel(u"à"_s, body()), 2, 2);
    g->addWidget(wwdtpFim, 2, 3);
    g->addWidget(new QLabel(u"Dias Corridos"_s, body()), 3, 0);
    g->addWidget(edtDiasCorridos, 3, 1);
    g->setColumnStretch(4, 1);
    layout->addLayout(g);
    auto *parametros = new QGroupBox(u"Parâmetros"_s, body());
    auto *p = new QVBoxLayout(parametros);
    p->addWidget(grupo(parametros, u"Meta em"_s,
                       {&rdbMetaRs, &rdbMetaQtd, &rdbMetaPedidos, &rdbMetaClientes},
                       {u"R$"_s, u"Qtd."_s, u"Pedidos"_s, u"Cli.Positivados"_s}));
    auto *linha = new QHBoxLayout;
    linha->addWidget(grupo(parametros, u"Data"_s, {&rdbDataPedido, &rdbDataEntrega},
                           {u"Pedido"_s, u"Entrega"_s}));
    linha->addWidget(grupo(parametros, u"Visualização"_s, {&rdbGrid, &rdbTela},
                           {u"Grid - Análises"_s, u"Tela"_s}));
    p->addLayout(linha);
    layout->addWidget(parametros);
    layout->addStretch(1);

    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope escopo = app::lookupScope(db_, db::currentCompany(), u.userCode);
    PreencheComboFiliais(db_, escopo, true, cbbFilial);
    PreencheCheckComboVendedores(db_, escopo, u"S"_s, u"A"_s, true, true, ckbVendedores);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    // Ticks the first row so that a seller is already chosen when the window opens; with none
    // ticked, actImprimirExecute() refuses to run.
    if (ckbVendedores->itemCount() > 0)
        ckbVendedores->setChecked(0, true);
    // The server's date fills both ends, so the period starts as a single day that does not depend
    // on the workstation clock.
    const QDate hoje = db::DataServidor(db_).date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

// Turns the four exclusive buttons into the measure code. R$ is the fallback 0, so with "Pedidos"
// checked the first test fails, the second matches and the result is 2.
int TrptrelMetaMensalVend::meta() const
{
    return rdbMetaQtd->isChecked()        ? 1
           : rdbMetaPedidos->isChecked()  ? 2
           : rdbMetaClientes->isChecked() ? 3
                                          : 0;
}

// Besides reading the widgets, this queries the lookup scope through db_, so it can throw;
// actImprimirExecute() calls it inside its try block for that reason.
SP_ERP_CONS_META_VENDEDOR_Params TrptrelMetaMensalVend::parametros() const
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    SP_ERP_CONS_META_VENDEDOR_Params p;
    p.PCOD_EMP = db::currentCompany();
    p.PCOD_DIV = cbbFilial->currentData().isNull() ? 0 : cbbFilial->currentData().toInt();
    p.PDT_INICIAL = wwdtpIni->date();
    p.PDT_FINAL = wwdtpFim->date();
    // The ticked sellers as bound codes; "000-TODOS" reads as 0, all.
    for (const QVariant &v : app::MontaFiltroVendedores(ckbVendedores->text()).values)
        p.PCOD_VEND << v.toInt();
    p.PMETA = meta();
    // Delivery date is 1 and order date 0 here, the reverse of PDATA in TrptrelMetaMensalDimensao,
    // so the two mappings cannot be swapped or shared.
    p.PDATA = rdbDataEntrega->isChecked() ? 1 : 0;
    // An empty box would convert to 0, the same as a typed 0; the check in actImprimirExecute() is
    // what tells them apart.
    p.PDIAS_CORRIDOS = edtDiasCorridos->text().trimmed().toInt();
    p.PHAB_VIS_SUP = app::lookupScope(db_, p.PCOD_EMP, u.userCode).habVisSuper;
    p.PCOD_USER = u.userCode;
    return p;
}

// The checks run before the database is touched, and each stops at the first problem with a
// message and false. True means that a preview or grid was opened.
bool TrptrelMetaMensalVend::actImprimirExecute()
{
    if (ckbVendedores->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe ao menos um vendedor!"_s, u"I"_s);
        return false;
    }
    // Equal dates pass, so a one-day period is valid.
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"A data inicial é maior que a final!"_s, u"I"_s);
        wwdtpFim->setFocus();
        return false;
    }
    if (edtDiasCorridos->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe os dias corridos."_s, u"I"_s);
        edtDiasCorridos->setFocus();
        return false;
    }
    // A failure leaves resultado_ with the rows of the earlier search, since the assignment is not
    // reached.
    try {
        resultado_ = SP_ERP_CONS_META_VENDEDOR(db_, parametros());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao processar pesquisa de Metas! - Msg. Org: "_s + errorMessage(e),
                        u"E"_s);
        return false;
    }
    if (resultado_.rows.isEmpty()) {
        MensagemSistema(u"Não há informação no período e filtros informados!"_s, u"I"_s);
        return false;
    }
    // The heading repeats the period and measure from the widgets and takes its issue time from
    // the server.
    if (rdbTela->isChecked()) {
        CabecalhoMetaMensal c;
        c.periodo = texto(wwdtpIni->date()) + u" à "_s + texto(wwdtpFim->date());
        c.meta = meta();
        c.emissao = db::DataHoraServidor(db_);
        report::ShowPreview(RelatorioMetaMensalVendedor(resultado_, c), windowTitle(), this);
        return true;
    }
    auto *grade = new TfrmMetaVendGrid(resultado_, meta());
    QMdiSubWindow *sub = parentWidget() ? qobject_cast<QMdiSubWindow *>(parentWidget()) : nullptr;
    // Inside an MDI area the grid becomes a sibling subwindow of this one; with no such parent it
    // opens as a separate window through the show() below.
    if (sub && sub->mdiArea())
        sub->mdiArea()->addSubWindow(grade)->show();
    grade->show();
    return true;
}

} // namespace tarvo::commissions
