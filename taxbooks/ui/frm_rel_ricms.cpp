#include "taxbooks/ui/frm_rel_ricms.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "taxbooks/ressarcimento_st_exclusoes.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

// The clerk left the field (tab, click, shortcut); a window closing or another window taking
// the focus is no leaving.
bool saidaDoCampo(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

int produtoEscolhido(db::Database &db, QWidget *pai)
{
    stock::Tdm_est est(db);
    if (!stock::TF_consProd::SelecionaProduto(est, pai) || !est.tbProd.Active() ||
        est.tbProd.IsEmpty())
        return 0;
    return est.tbProd.FieldByName(u"COD_PROD"_s).AsInteger();
}

QDateEdit *campoData(QWidget *pai, const QString &nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->setCalendarPopup(true);
    // Two-digit years read from 1950 on.
    d->setMinimumDate(QDate(1950, 1, 1));
    return d;
}

} // namespace

TfrmRelRICMS::TfrmRelRICMS(QWidget *parent)
    : TfrmRelRICMS(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelRICMS::TfrmRelRICMS(db::Database &db, QWidget *parent) : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"frmRelRICMS"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    pesquisaProduto = [this](QWidget *pai) { return produtoEscolhido(db_, pai); };

    auto *grade = new QGridLayout(body());
    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(260);
    dblckUF = new QComboBox(body());
    dblckUF->setObjectName(u"dblckUF"_s);
    grade->addWidget(new QLabel(u"Filial"_s, body()), 0, 0);
    grade->addWidget(dblckFilial, 1, 0);
    grade->addWidget(new QLabel(u"UF"_s, body()), 0, 1);
    grade->addWidget(dblckUF, 1, 1);

    rdgTipoImpressao = new QGroupBox(u"Tipo Impressão"_s, body());
    rdgTipoImpressao->setObjectName(u"rdgTipoImpressao"_s);
    auto *tipo = new QHBoxLayout(rdgTipoImpressao);
    rdbAnalitico = new QRadioButton(u"Analítico"_s, rdgTipoImpressao);
    rdbAnalitico->setObjectName(u"rdbAnalitico"_s);
    rdbSintetico = new QRadioButton(u"Sintético"_s, rdgTipoImpressao);
    rdbSintetico->setObjectName(u"rdbSintetico"_s);
    rdbSintetico->setChecked(true);
    tipo->addWidget(rdbAnalitico);
    tipo->addWidget(rdbSintetico);
    grade->addWidget(rdgTipoImpressao, 2, 0, 1, 2);

    pnlProduto = new QGroupBox(u"Produto"_s, body());
    pnlProduto->setObjectName(u"pnlProduto"_s);
    auto *prod = new QHBoxLayout(pnlProduto);
    edtCodProd = new QLineEdit(pnlProduto);
    edtCodProd->setObjectName(u"edtCodProd"_s);
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtCodProd));
    edtCodProd->setMaximumWidth(90);
    edtCodProd->installEventFilter(this);
    edtDescProd = new QLineEdit(pnlProduto);
    edtDescProd->setObjectName(u"edtDescProd"_s);
    edtDescProd->setReadOnly(true);
    edtDescProd->setFocusPolicy(Qt::NoFocus);
    prod->addWidget(edtCodProd);
    prod->addWidget(edtDescProd, 1);
    grade->addWidget(pnlProduto, 3, 0, 1, 2);

    auto *periodo = new QGroupBox(u"Período"_s, body());
    periodo->setObjectName(u"grpPeriodo"_s);
    auto *pl = new QGridLayout(periodo);
    dtpInicial = campoData(periodo, u"dtpInicial"_s);
    dtpFinal = campoData(periodo, u"dtpFinal"_s);
    pl->addWidget(new QLabel(u"Data Inicial"_s, periodo), 0, 0);
    pl->addWidget(new QLabel(u"Data Final"_s, periodo), 0, 1);
    pl->addWidget(dtpInicial, 1, 0);
    pl->addWidget(dtpFinal, 1, 1);
    grade->addWidget(periodo, 4, 0, 1, 2);
    grade->setRowStretch(5, 1);
    grade->setColumnStretch(2, 1);

    connect(rdbSintetico, &QRadioButton::toggled, this, [this](bool sintetico) {
        // Hiding the panel moves the focus on by itself: that is no leaving the code.
        ocultandoProduto_ = true;
        pnlProduto->setVisible(!sintetico);
        ocultandoProduto_ = false;
    });
    connect(rdbAnalitico, &QRadioButton::clicked, this, [this] { pnlProduto->setVisible(true); });
    setTabOrder(dblckFilial, dblckUF);
    setTabOrder(dblckUF, rdbAnalitico);
    setTabOrder(rdbAnalitico, edtCodProd);
    setTabOrder(edtCodProd, dtpInicial);
    setTabOrder(dtpInicial, dtpFinal);
}

QString TfrmRelRICMS::Caption()
{
    return u":: Relatório Ressarcimentos ::"_s;
}

void TfrmRelRICMS::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmRelRICMS::FormShow()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), u.userCode), false,
                         dblckFilial);
    PreencheComboEstados(db_, false, dblckUF);
    dblckFilial->setCurrentIndex(-1);
    dblckUF->setCurrentIndex(-1);
    const QDate hoje = db::DataServidor(db_).date();
    dtpInicial->setDate(hoje);
    dtpFinal->setDate(hoje);
    // The panel shows at first, although "Sintético" is chosen.
    pnlProduto->setVisible(true);
    dblckFilial->setFocus();
}

bool TfrmRelRICMS::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the code looks the product up, unless the clerk went to choose the type.
    if (watched == edtCodProd && event->type() == QEvent::FocusOut && !ocultandoProduto_ &&
        saidaDoCampo(static_cast<QFocusEvent *>(event)->reason())) {
        QWidget *destino = QApplication::focusWidget();
        if (!destino || !rdgTipoImpressao->isAncestorOf(destino))
            ui::guarded([this] { ConsultaProduto(); });
    }
    return TfrmTempRel::eventFilter(watched, event);
}

void TfrmRelRICMS::ConsultaProduto()
{
    if (!edtCodProd->text().trimmed().isEmpty()) {
        const auto descricao =
            DescricaoProdutoRessarc(db_, db::currentCompany(), edtCodProd->text().toInt());
        if (!descricao) {
            MensagemSistema(u"Produto não cadastrado !"_s, u"I"_s);
            edtCodProd->clear();
            edtDescProd->clear();
            edtCodProd->setFocus();
            return;
        }
        edtCodProd->setText(QString::number(edtCodProd->text().toLongLong()));
        edtDescProd->setText(*descricao);
        return;
    }
    // A search closed without a choice leaves both fields empty.
    const int escolhido = pesquisaProduto ? pesquisaProduto(this) : 0;
    if (escolhido <= 0)
        return;
    edtCodProd->setText(QString::number(escolhido));
    edtDescProd->setText(
        DescricaoProdutoRessarc(db_, db::currentCompany(), escolhido).value_or(QString()));
}

FiltroRelRicms TfrmRelRICMS::filtro() const
{
    FiltroRelRicms f;
    f.empresa = db::currentCompany();
    f.filial = dblckFilial->currentIndex() < 0 ? 0 : dblckFilial->currentData().toInt();
    f.uf = dblckUF->currentIndex() < 0
               ? QString()
               : dblckUF->currentText().section(QLatin1Char('-'), 0, 0).trimmed();
    f.analitico = rdbAnalitico->isChecked();
    f.codProd = edtCodProd->text().toInt();
    f.inicio = dtpInicial->date();
    f.fim = dtpFinal->date();
    return f;
}

void TfrmRelRICMS::focaCampo(const QString &campo)
{
    QWidget *w = campo == u"Filial"_s    ? static_cast<QWidget *>(dblckFilial)
                 : campo == u"UF"_s      ? static_cast<QWidget *>(dblckUF)
                 : campo == u"Periodo"_s ? static_cast<QWidget *>(dtpInicial)
                                         : static_cast<QWidget *>(edtCodProd);
    w->setFocus();
}

bool TfrmRelRICMS::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    const FiltroRelRicms f = filtro();
    bool impresso = false;
    if (const auto recusa = ValidaCamposRelRicms(f)) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        focaCampo(recusa->campo);
    } else {
        // A failing source is told and nothing is previewed.
        std::optional<db::RowSet> fonte;
        try {
            fonte = ConsultaRelRicms(db_, f);
        } catch (const Error &e) {
            MensagemSistema(errorMessage(e), u"E"_s);
        }
        if (fonte)
            ui::guarded([&] {
                CabecalhoRelRicms cab;
                cab.emissao = db::DataHoraServidor(db_);
                cab.periodoIni = dtpInicial->date().toString(u"dd/MM/yyyy"_s);
                cab.periodoFim = dtpFinal->date().toString(u"dd/MM/yyyy"_s);
                cab.uf = f.uf;
                report::ShowPreview(f.analitico ? RelatorioRicmsAnalitico(*fonte, cab)
                                                : RelatorioRicmsSintetico(*fonte, cab),
                                    Caption(), this);
                impresso = true;
            });
    }
    stbPainel0->clear();
    if (impresso) {
        edtCodProd->clear();
        edtDescProd->clear();
    }
    return impresso;
}

} // namespace tarvo::taxbooks
