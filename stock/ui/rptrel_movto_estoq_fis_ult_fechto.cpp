#include "stock/ui/rptrel_movto_estoq_fis_ult_fechto.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/movements_since_closing.h"
#include "stock/product_helpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace tarvo::stock {

namespace {

using report::Align;
using report::Font;

const QString kMaskQtd = QStringLiteral("#,0.000;-#,0.000");
const QString kNaoApura = QStringLiteral("*** NÃO APURA SALDO ***");

QString dmy(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The description of the company's product with that display code; none when there is none.
std::optional<QString> descricaoPorCodigoExibicao(db::Database &db, const QString &code)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                       " COALESCE(NULLIF(TRIM(COD_PROD_STRING), ''), CAST(COD_PROD AS TEXT)) = ?"),
        {db::currentCompany(), code});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

} // namespace

QString VisaoMovtoEstoqFis(const MovtoEstoqFisLabels &labels)
{
    if (labels.saldoAtual)
        return QStringLiteral("Saldo Atual");
    if (labels.analitico)
        return QStringLiteral("Pelo Período ") + dmy(labels.de) + QStringLiteral(" à ") +
               dmy(labels.ate) + QStringLiteral(" - NÃO APURA SALDO");
    return QStringLiteral("Por Período - NÃO APURA SALDO");
}

report::Document ImprimeMovtoEstoqFisUltFechto(const db::RowSet &rows,
                                               const MovtoEstoqFisLabels &labels)
{
    const bool saldo = labels.saldoAtual;
    report::BandReport r(report::PageSetup::a4());
    report::Band &header = r.pageHeader();
    header.height(34)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), report::fixedFont(8, true))
        .text(120, 0,
              QStringLiteral("Emissão : ") +
                  labels.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
              report::fixedFont(8))
        .pageNumber(160, 4, 30, report::pageOfPagesPattern(), Align::Right, report::fixedFont(8))
        .text(0, 5,
              labels.fiscal ? TfrmMovtoEstoqFisUltFechto::CaptionFiscal()
                            : TfrmMovtoEstoqFisUltFechto::Caption(),
              report::fixedFont(8, true), Align::Center, 190)
        .text(0, 11, QStringLiteral("Filial :"), report::fixedFont(8, true))
        .text(20, 11, labels.filial, report::fixedFont(8))
        .text(0, 15, QStringLiteral("Produto:"), report::fixedFont(8, true))
        .text(20, 15, labels.produto, report::fixedFont(8))
        .text(0, 19, QStringLiteral("Visão  :"), report::fixedFont(8, true))
        .text(20, 19, VisaoMovtoEstoqFis(labels), report::fixedFont(8));
    if (!saldo) {
        if (!labels.analitico)
            header.text(0, 23, QStringLiteral("Período:"), report::fixedFont(8, true))
                .text(20, 23, dmy(labels.de) + QStringLiteral(" à ") + dmy(labels.ate),
                      report::fixedFont(8));
        header.text(130, 23, kNaoApura, report::fixedFont(8, true), Align::Right, 60);
    }
    header.line(0, 27, 190, 27);
    report::Band &detail = r.detail();
    detail.height(4);
    if (labels.analitico) {
        header.text(0, 28.5, QStringLiteral("Data"), report::fixedFont(8, true))
            .text(20, 28.5, QStringLiteral("Hora"), report::fixedFont(8, true))
            .text(31, 28.5, QStringLiteral("(E/S)"), report::fixedFont(8, true))
            .text(42, 28.5, QStringLiteral("Histórico"), report::fixedFont(8, true))
            .text(108, 28.5, QStringLiteral("Usuário"), report::fixedFont(8, true))
            .text(136, 28.5, QStringLiteral("Qtd."), report::fixedFont(8, true), Align::Right, 26);
        detail
            .field(0, 0.3, 19, QStringLiteral("DATA"), QString(), Align::Left, report::fixedFont(8))
            .field(20, 0.3, 10, QStringLiteral("HORA"), QString(), Align::Left,
                   report::fixedFont(8))
            .field(33, 0.3, 6, QStringLiteral("TIPO_MOVTO"), QString(), Align::Left,
                   report::fixedFont(8))
            .field(42, 0.3, 65, QStringLiteral("HISTORICO"), QString(), Align::Left,
                   report::fixedFont(8))
            .field(108, 0.3, 27, QStringLiteral("USUARIO"), QString(), Align::Left,
                   report::fixedFont(8))
            .field(136, 0.3, 26, QStringLiteral("QTD_MOVIM"), kMaskQtd, Align::Right,
                   report::fixedFont(8));
    } else {
        header.text(0, 28.5, QStringLiteral("Data"), report::fixedFont(8, true))
            .text(31, 28.5, QStringLiteral("(E/S)"), report::fixedFont(8, true))
            .text(136, 28.5, QStringLiteral("Qtd."), report::fixedFont(8, true), Align::Right, 26);
        detail
            .field(0, 0.3, 19, QStringLiteral("DATA"), QString(), Align::Left, report::fixedFont(8))
            .field(33, 0.3, 6, QStringLiteral("TIPO_MOVTO"), QString(), Align::Left,
                   report::fixedFont(8))
            .field(136, 0.3, 26, QStringLiteral("QTD_MOVIM"), kMaskQtd, Align::Right,
                   report::fixedFont(8));
    }
    if (saldo) {
        header.text(164, 28.5, QStringLiteral("Saldo"), report::fixedFont(8, true), Align::Right,
                    26);
        detail.field(164, 0.3, 26, QStringLiteral("SALDO"), kMaskQtd, Align::Right,
                     report::fixedFont(8));
        r.summary()
            .height(8)
            .line(0, 1, 190, 1)
            .text(90, 2.5, QStringLiteral("Saldo Atual Estoque:"), report::fixedFont(8, true))
            .sum(136, 2.5, 26, QStringLiteral("QTD_MOVIM"), kMaskQtd, report::fixedFont(8, true));
    }
    header.line(0, 33, 190, 33);

    report::ReportRun run(r);
    double running = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        const QVariant date = row.value(QStringLiteral("DATA"));
        row.insert(QStringLiteral("DATA"),
                   dmy(date.typeId() == QMetaType::QDateTime ? date.toDateTime().date()
                                                             : db::toDate(date)));
        running += row.value(QStringLiteral("QTD_MOVIM")).toDouble();
        row.insert(QStringLiteral("SALDO"), running);
        run.addRow(row);
    }
    return run.finish();
}

TfrmMovtoEstoqFisUltFechto::TfrmMovtoEstoqFisUltFechto(db::Database &db, QWidget *parent,
                                                       bool fiscal)
    : TfrmTempRel(parent), db_(db), fiscal_(fiscal)
{
    setObjectName(fiscal ? QStringLiteral("frmMovtoEstoqFiscUltFechto")
                         : QStringLiteral("frmMovtoEstoqFisUltFechto"));
    setWindowTitle(fiscal ? CaptionFiscal() : Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(QStringLiteral("UR_rptrelMovtoEstoqFisUltFechto"));
    // The period has its own pickers.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    cmbFilial = new QComboBox(body());
    cmbFilial->setObjectName(QStringLiteral("cmbFilial"));
    edtCodProd = new QLineEdit(body());
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    edtCodProd->installEventFilter(this);
    btnPesqProd = new QToolButton(body());
    btnPesqProd->setObjectName(QStringLiteral("btnPesqProd"));
    btnPesqProd->setText(QStringLiteral("..."));
    connect(btnPesqProd, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqProdClick(); }); });
    edtDescricao = new QLineEdit(body());
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setReadOnly(true);

    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), body());
    rdbAnalitico = new QRadioButton(QStringLiteral("Analítico"), tipo);
    rdbAnalitico->setObjectName(QStringLiteral("rdbAnalitico"));
    rdbSintetico = new QRadioButton(QStringLiteral("Sintético"), tipo);
    rdbSintetico->setObjectName(QStringLiteral("rdbSintetico"));
    rdbAnalitico->setChecked(true);
    auto *tipoLayout = new QHBoxLayout(tipo);
    tipoLayout->addWidget(rdbAnalitico);
    tipoLayout->addWidget(rdbSintetico);

    auto *visao = new QGroupBox(body());
    rdbSaldoAtual = new QRadioButton(QStringLiteral("Saldo Atual"), visao);
    rdbSaldoAtual->setObjectName(QStringLiteral("rdbSaldoAtual"));
    rdbMovPeriodo = new QRadioButton(QStringLiteral("Movimentação no Período"), visao);
    rdbMovPeriodo->setObjectName(QStringLiteral("rdbMovPeriodo"));
    rdbSaldoAtual->setChecked(true);
    auto *visaoLayout = new QHBoxLayout(visao);
    visaoLayout->addWidget(rdbSaldoAtual);
    visaoLayout->addWidget(rdbMovPeriodo);

    gbPeriodo = new QGroupBox(QStringLiteral("Período"), body());
    gbPeriodo->setObjectName(QStringLiteral("gbPeriodo"));
    dtpDe = new QDateEdit(gbPeriodo);
    dtpDe->setObjectName(QStringLiteral("dtpDe"));
    dtpAte = new QDateEdit(gbPeriodo);
    dtpAte->setObjectName(QStringLiteral("dtpAte"));
    auto *periodo = new QHBoxLayout(gbPeriodo);
    periodo->addWidget(new QLabel(QStringLiteral("De"), gbPeriodo));
    periodo->addWidget(dtpDe);
    periodo->addWidget(new QLabel(QStringLiteral("Até"), gbPeriodo));
    periodo->addWidget(dtpAte);
    for (QDateEdit *date : {dtpDe, dtpAte}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        date->setDate(QDate::currentDate());
    }
    for (QRadioButton *b : {rdbAnalitico, rdbSintetico, rdbSaldoAtual, rdbMovPeriodo})
        connect(b, &QRadioButton::toggled, this, [this] { AtualizaPeriodo(); });

    auto *produto = new QHBoxLayout;
    produto->addWidget(edtCodProd);
    produto->addWidget(btnPesqProd);
    produto->addWidget(edtDescricao, 1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Filial:"), cmbFilial);
    form->addRow(QStringLiteral("Produto"), produto);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(tipo);
    layout->addWidget(visao);
    layout->addWidget(gbPeriodo);
    AtualizaPeriodo();
    ui::registraInstanciaUnica(nomeClasse(), this);
}

TfrmMovtoEstoqFisUltFechto::~TfrmMovtoEstoqFisUltFechto()
{
    ui::retiraInstanciaUnica(nomeClasse(), this);
}

QString TfrmMovtoEstoqFisUltFechto::nomeClasse() const
{
    return fiscal_ ? QStringLiteral("TfrmMovtoEstoqFiscUltFechto")
                   : QStringLiteral("TfrmMovtoEstoqFisUltFechto");
}

QString TfrmMovtoEstoqFisUltFechto::Caption()
{
    return QStringLiteral(":: Movimentação Est. Físico (Últ.Fechamento) ::");
}

QString TfrmMovtoEstoqFisUltFechto::CaptionFiscal()
{
    return QStringLiteral(":: Movimentação Est. Fiscal (Últ.Fechamento) ::");
}

TfrmMovtoEstoqFisUltFechto *TfrmMovtoEstoqFisUltFechto::instance()
{
    return ui::instanciaUnica<TfrmMovtoEstoqFisUltFechto>(
        QStringLiteral("TfrmMovtoEstoqFisUltFechto"));
}

void TfrmMovtoEstoqFisUltFechto::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    // The unit name, where the template puts the class name.
    stbPainel1->setText(QStringLiteral("UR_rptrelMovtoEstoqFisUltFechto"));
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

bool TfrmMovtoEstoqFisUltFechto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodProd && event->type() == QEvent::FocusOut)
        ui::guarded([this] { edtCodProdExit(); });
    return TfrmTempRel::eventFilter(watched, event);
}

void TfrmMovtoEstoqFisUltFechto::FormShow()
{
    cmbFilial->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"
                                          " WHERE COD_EMP = ? ORDER BY COD_DIV"),
                           {db::currentCompany()});
    while (q.next())
        cmbFilial->addItem(QStringLiteral("%1").arg(q.value(0).toInt(), 3, 10, QLatin1Char('0')) +
                           QLatin1Char('-') + q.value(1).toString());
    if (cmbFilial->count() > 0)
        cmbFilial->setCurrentIndex(0);
}

void TfrmMovtoEstoqFisUltFechto::AtualizaPeriodo()
{
    gbPeriodo->setVisible(rdbMovPeriodo->isChecked());
}

bool TfrmMovtoEstoqFisUltFechto::edtCodProdExit()
{
    const QString code = edtCodProd->text().trimmed();
    if (code.isEmpty())
        return false;
    if (const std::optional<QString> description = descricaoPorCodigoExibicao(db_, code)) {
        edtDescricao->setText(*description);
        return true;
    }
    edtDescricao->clear();
    MensagemSistema(QStringLiteral("Produto não cadastrado"), QStringLiteral("I"));
    edtDescricao->setFocus();
    return false;
}

void TfrmMovtoEstoqFisUltFechto::btnPesqProdClick()
{
    if (abrePesquisaProduto) {
        abrePesquisaProduto();
        return;
    }
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_tabProd"));
    if (!lookup) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    lookup->setProperty("Filial", cmbFilial->currentText().section(QLatin1Char('-'), 0, 0).toInt());
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoEscolhidoNaPesquisa(int)));
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->move(10, 0);
    lookup->show();
}

void TfrmMovtoEstoqFisUltFechto::produtoEscolhidoNaPesquisa(int codProd)
{
    ui::guarded([this, codProd] {
        edtCodProd->setText(RetornaCodigoProdutoExibicao(db_, db::currentCompany(), codProd));
        edtDescricao->setText(
            app::DescricaoProduto(db_, db::currentCompany(), codProd).value_or(QString()));
    });
}

bool TfrmMovtoEstoqFisUltFechto::actImprimirExecute()
{
    if (edtCodProd->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe o produto."), QStringLiteral("I"));
        edtCodProd->setFocus();
        return false;
    }
    if (dtpAte->date() < dtpDe->date()) {
        MensagemSistema(QStringLiteral("Data inicial maior que a final!"), QStringLiteral("I"));
        dtpAte->setFocus();
        return false;
    }
    if (!edtCodProdExit())
        return false;
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    setCursor(Qt::WaitCursor);
    bool done = false;
    // A failure of the routine goes to the application's error display once the cursor and
    // the status are back.
    ui::guarded([&] {
        struct Restore {
            TfrmMovtoEstoqFisUltFechto *w;
            ~Restore()
            {
                w->unsetCursor();
                w->stbPainel0->clear();
            }
        } restore{this};
        imprime();
        done = true;
    });
    return done;
}

void TfrmMovtoEstoqFisUltFechto::imprime()
{
    const int company = db::currentCompany();
    const QString code = edtCodProd->text().trimmed();
    const bool analitico = rdbAnalitico->isChecked();
    const bool saldoAtual = rdbSaldoAtual->isChecked();
    const auto routine = fiscal_ ? (analitico ? &SP_ERP_CONSMOVIM_FISCAL_ANALIT_ULTFECHTO
                                              : &SP_ERP_CONSMOVIM_FISCAL_SINT_ULTFECHTO)
                                 : (analitico ? &SP_ERP_CONSMOVIM_ESTQ_ANALIT_ULTFECHTO
                                              : &SP_ERP_CONSMOVIM_ESTQ_SINT_ULTFECHTO);
    const db::RowSet rows =
        routine(db_, {.PCOD_EMP = company,
                      .PCOD_FIL = cmbFilial->currentText().section(QLatin1Char('-'), 0, 0).toInt(),
                      .PCOD_PROD = RetornaCodigoProdutoInterno(db_, company, code),
                      .PTIPO = saldoAtual ? 0 : 1,
                      .PDT_INI = dtpDe->date(),
                      .PDT_FIM = dtpAte->date()})
            .rows;
    if (rows.isEmpty()) {
        MensagemSistema(QStringLiteral("Produto sem movimentação !"), QStringLiteral("I"));
        return;
    }
    MovtoEstoqFisLabels labels;
    labels.fiscal = fiscal_;
    labels.filial = cmbFilial->currentText();
    labels.produto = code + QStringLiteral("  ") + edtDescricao->text();
    labels.analitico = analitico;
    labels.saldoAtual = saldoAtual;
    labels.de = dtpDe->date();
    labels.ate = dtpAte->date();
    labels.emissao = QDateTime::currentDateTime();
    report::ShowPreview(ImprimeMovtoEstoqFisUltFechto(rows, labels), windowTitle(), this);
}

} // namespace tarvo::stock
