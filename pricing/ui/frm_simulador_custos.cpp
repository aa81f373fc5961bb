#include "pricing/ui/frm_simulador_custos.h"

#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

const QString formatoValor = QStringLiteral("#,##0.00");
const QString formatoSt = QStringLiteral("#,##0.000");

TfrmSimuladorCustos::Exibe &exibeModal()
{
    static TfrmSimuladorCustos::Exibe exibe;
    return exibe;
}

// Runs a user's handler: the rules' messages are shown, anything else goes to the application's
// handler (an exception must not cross Qt's event dispatch).
template <typename F> void guarded(F &&handler)
{
    try {
        handler();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    } catch (...) {
        ui::TarvoApplication::handleEscapedException(std::current_exception());
    }
}

// A number as the window shows it ("1.234,56") or as typed ("1234,56"); blank reads as 0.
double valor(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? 0.0 : TextoParaValor(text);
}

QLineEdit *campo(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(readOnly);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

// --- Gross-margin grid: editable rates; IMPOSTOS and MB recomputed on every post.

struct ColunaMargem {
    const char16_t *titulo;
    double MargemBruta::*valor; // nullptr: a text column
    bool editavel;
};

const ColunaMargem colunasMargem[] = {
    {u"UF", nullptr, false},
    {u"CFOP", nullptr, false},
    {u"ICMS", &MargemBruta::icms, true},
    {u"PIS", &MargemBruta::pis, true},
    {u"COFINS", &MargemBruta::cofins, true},
    {u"IR", &MargemBruta::ir, true},
    {u"CSSL", &MargemBruta::cssl, true},
    {u"Outros", &MargemBruta::outros, true},
    {u"Tot.Impostos", &MargemBruta::impostos, false},
    {u"Outros Custos", &MargemBruta::outrosCustos, true},
    {u"Despesas", &MargemBruta::despesas, true},
    {u"Lucro", &MargemBruta::lucro, true},
    {u"MB", &MargemBruta::mb, false},
};

class MargemModel final : public QAbstractTableModel {
public:
    MargemModel(SimuladorCustos &simulador, QObject *parent)
        : QAbstractTableModel(parent), simulador_(simulador)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(simulador_.margens().size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(std::size(colunasMargem));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < columnCount())
            return QString::fromUtf16(colunasMargem[section].titulo);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.isValid() && colunasMargem[index.column()].editavel)
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const MargemBruta &row = simulador_.margens()[std::size_t(index.row())];
        const ColunaMargem &coluna = colunasMargem[index.column()];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(coluna.valor ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        if (!coluna.valor)
            return index.column() == 0 ? row.estado : row.cfop;
        return formatFloat(role == Qt::EditRole ? QStringLiteral("0.00") : formatoValor,
                           row.*coluna.valor);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole || !colunasMargem[index.column()].editavel)
            return false;
        bool gravado = false;
        guarded([&] {
            const QString text = value.toString().trimmed();
            MargemBruta row = simulador_.margens()[std::size_t(index.row())];
            row.*colunasMargem[index.column()].valor = text.isEmpty() ? 0.0 : TextoParaValor(text);
            simulador_.GravaMargem(std::size_t(index.row()), row);
            gravado = true;
        });
        if (gravado)
            Q_EMIT dataChanged(this->index(index.row(), 0),
                               this->index(index.row(), columnCount() - 1));
        return gravado;
    }
    void recarrega()
    {
        beginResetModel();
        endResetModel();
    }

private:
    SimuladorCustos &simulador_;
};

// --- Consumer-price grid: read-only.

const char16_t *const titulosPvc[] = {u"UF", u"CFOP", u"CMV", u"MB", u"PVC", u"Mémoria do Cálculo"};

class PvcModel final : public QAbstractTableModel {
public:
    PvcModel(SimuladorCustos &simulador, QObject *parent)
        : QAbstractTableModel(parent), simulador_(simulador)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(simulador_.precos().size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(std::size(titulosPvc));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < columnCount())
            return QString::fromUtf16(titulosPvc[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const PrecoConsumidor &row = simulador_.precos()[std::size_t(index.row())];
        const bool numero = index.column() >= 2 && index.column() <= 4;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(numero ? Qt::AlignRight | Qt::AlignVCenter
                                              : Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return row.estado;
        case 1:
            return row.cfop;
        case 2:
            return formatFloat(formatoValor, row.cmv);
        case 3:
            return formatFloat(formatoValor, row.mb);
        case 4:
            return formatFloat(formatoValor, row.pvc);
        default:
            return row.memCalculo;
        }
    }
    void recarrega()
    {
        beginResetModel();
        endResetModel();
    }

private:
    SimuladorCustos &simulador_;
};

} // namespace

void TfrmSimuladorCustos::setExibeModal(Exibe exibe)
{
    exibeModal() = std::move(exibe);
}

TfrmSimuladorCustos::TfrmSimuladorCustos(QWidget *parent)
    : TfrmSimuladorCustos(db::TRyApplicationContext::ADOConnection(), db::currentCompany(), parent)
{
}

TfrmSimuladorCustos::TfrmSimuladorCustos(db::Database &db, int empresa, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), simulador_(db, empresa)
{
    setObjectName(QStringLiteral("frmSimuladorCustos"));
    setWindowTitle(QStringLiteral(":: Simulador de Custos ::"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(body());
    buildCabecalho(body());
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    layout->addWidget(pgcPrincipal);
    auto *cmv = new QWidget(pgcPrincipal);
    cmv->setObjectName(QStringLiteral("tbsCmv"));
    auto *margem = new QWidget(pgcPrincipal);
    margem->setObjectName(QStringLiteral("tbsMargemBruta"));
    auto *pvc = new QWidget(pgcPrincipal);
    pvc->setObjectName(QStringLiteral("tbsPvc"));
    pgcPrincipal->addTab(cmv, QStringLiteral("1-Custo da Mercadoria Vendida"));
    pgcPrincipal->addTab(margem, QStringLiteral("2-Margem Bruta"));
    pgcPrincipal->addTab(pvc, QStringLiteral("3-&Preço de Venda ao Consumidor"));
    buildCmv(cmv);
    buildMargem(margem);
    buildPvc(pvc);
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] { pgcPrincipalChange(); });

    actAtualizar = new QAction(QStringLiteral("&Atualizar"), this);
    actAtualizar->setObjectName(QStringLiteral("actAtualizar"));
    actAtualizar->setIconText(QStringLiteral("&Atualizar"));
    actAtualizar->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    actAtualizar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actAtualizar);
    spbAtualizar->setDefaultAction(actAtualizar);
    connect(actAtualizar, &QAction::triggered, this, [this] { spbAtualizarClick(); });

    // The template's search (Ctrl+P) is the product search; its Ctrl+A belongs to the refresh
    // here, as this window edits no record.
    actAlterar->setShortcut(QKeySequence());
    actPesquisar->setText(QStringLiteral("..."));
    actPesquisar->setIconText(QStringLiteral("..."));
    actPesquisar->setToolTip(QStringLiteral("Pesquisar produto (Ctrl+P)"));
    spbPesquisar->setDefaultAction(actPesquisar);
    connect(actPesquisar, &QAction::triggered, this, [this] { spbPesquisarClick(); });

    // Line edits and grids take Ctrl+A as "select all"; here it is the refresh.
    for (QWidget *w : findChildren<QLineEdit *>())
        w->installEventFilter(this);
    for (QWidget *w : findChildren<QTableView *>())
        w->installEventFilter(this);

    if (!ui::instanciaUnica(QStringLiteral("TfrmSimuladorCustos")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmSimuladorCustos"), this);
    mostraCmv();
}

TfrmSimuladorCustos::~TfrmSimuladorCustos()
{
    // The grids' models read the simulation, a member that dies before the child widgets.
    delete grdMargemBruta;
    delete grdPvc;
    ui::retiraInstanciaUnica(QStringLiteral("TfrmSimuladorCustos"), this);
}

void TfrmSimuladorCustos::buildCabecalho(QWidget *parent)
{
    auto *grid = new QGridLayout;
    static_cast<QVBoxLayout *>(parent->layout())->addLayout(grid);

    edtCodProd = campo(parent, "edtCodProd", true);
    edtCodProd->setFixedWidth(90);
    spbPesquisar = new QToolButton(parent);
    spbPesquisar->setObjectName(QStringLiteral("spbPesquisar"));
    edtDescricao = campo(parent, "edtDescricao", true);
    edtDescricao->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QStringLiteral("Produto"), parent), 0, 0);
    grid->addWidget(edtCodProd, 0, 1);
    grid->addWidget(spbPesquisar, 0, 2);
    grid->addWidget(edtDescricao, 0, 3, 1, 4);

    edtIcmsCompra = new QLineEdit(parent);
    edtIcmsCompra->setObjectName(QStringLiteral("edtIcmsCompra"));
    // Two digits, comma, two digits.
    edtIcmsCompra->setInputMask(QStringLiteral("00,00"));
    edtIcmsCompra->setFixedWidth(90);
    edtIcmsCompra->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbbTipoSt = new QComboBox(parent);
    cbbTipoSt->setObjectName(QStringLiteral("cbbTipoSt"));
    cbbTipoSt->addItems({QStringLiteral("Por Dentro"), QStringLiteral("Por Fora")});
    spbAtualizar = new QToolButton(parent);
    spbAtualizar->setObjectName(QStringLiteral("spbAtualizar"));
    spbAtualizar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    grid->addWidget(new QLabel(QStringLiteral("ICMS Compra"), parent), 1, 0);
    grid->addWidget(edtIcmsCompra, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tipo Cálculo ST"), parent), 1, 3, Qt::AlignRight);
    grid->addWidget(cbbTipoSt, 1, 4);
    grid->addWidget(spbAtualizar, 1, 5);
    grid->setColumnStretch(6, 1);
    connect(cbbTipoSt, &QComboBox::currentIndexChanged, this, [this] { cbbTipoStChange(); });
}

void TfrmSimuladorCustos::buildCmv(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    int row = 0;
    const auto linha = [&](QLineEdit *&edit, const char *name, const QString &caption,
                           bool readOnly = false) {
        edit = campo(page, name, readOnly);
        edit->setFixedWidth(140);
        auto *label = new QLabel(caption, page);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1);
        if (!readOnly)
            connect(edit, &QLineEdit::editingFinished, this, [this] { campoCmvExit(); });
        return label;
    };
    linha(edtVrCompraNf, "edtVrCompraNf", QStringLiteral("Vr.Compra NF"));
    linha(edtIcms, "edtIcms", QStringLiteral("ICMS (%)"));
    linha(edtPis, "edtPis", QStringLiteral("PIS (%)"));
    linha(edtCofins, "edtCofins", QStringLiteral("COFINS (%)"));
    linha(edtFrete, "edtFrete", QStringLiteral("Frete"));
    linha(edtIpi, "edtIpi", QStringLiteral("IPI"));
    linha(edtCustosFinanceiros, "edtCustosFinanceiros", QStringLiteral("Custos Financeiros"));
    lblVrSt = linha(edtVrSt, "edtVrSt", QStringLiteral("Vr.Sub.Tributária"));
    lblVrSt->setObjectName(QStringLiteral("lblVrSt"));
    linha(edtCmv, "edtCmv", QStringLiteral("CMV"), true);
    QFont bold = edtCmv->font();
    bold.setBold(true);
    edtCmv->setFont(bold);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
}

void TfrmSimuladorCustos::buildMargem(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    grdMargemBruta = new QTableView(page);
    grdMargemBruta->setObjectName(QStringLiteral("grdMargemBruta"));
    auto *model = new MargemModel(simulador_, grdMargemBruta);
    margemModel_ = model;
    grdMargemBruta->setModel(model);
    grdMargemBruta->setEditTriggers(QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    grdMargemBruta->verticalHeader()->hide();
    grdMargemBruta->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(grdMargemBruta);
}

void TfrmSimuladorCustos::buildPvc(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    grdPvc = new QTableView(page);
    grdPvc->setObjectName(QStringLiteral("grdPvc"));
    auto *model = new PvcModel(simulador_, grdPvc);
    pvcModel_ = model;
    grdPvc->setModel(model);
    grdPvc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPvc->verticalHeader()->hide();
    const int larguras[] = {50, 70, 110, 90, 110};
    for (int c = 0; c < 5; ++c)
        grdPvc->setColumnWidth(c, larguras[c]);
    grdPvc->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdPvc);
}

void TfrmSimuladorCustos::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Room for the class name the template's panel shows.
    stbPainel1->setFixedWidth(stbPainel1->fontMetrics().horizontalAdvance(stbPainel1->text()) + 16);
    if (event->spontaneous())
        return;
    pgcPrincipal->setCurrentIndex(0);
    cbbTipoStChange();
}

void TfrmSimuladorCustos::closeEvent(QCloseEvent *event)
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmSimuladorCustos"), this);
    TfrmTempNewForm::closeEvent(event);
}

bool TfrmSimuladorCustos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Left unaccepted, the key goes to the window's actions.
        if (key->matches(QKeySequence::SelectAll))
            return true;
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

void TfrmSimuladorCustos::CarregaProduto(int codProd)
{
    guarded([&] {
        simulador_.CarregaProduto(codProd);
        const auto &produto = simulador_.produto();
        edtCodProd->setText(produto ? stock::RetornaCodigoProdutoExibicao(db_, db::currentCompany(),
                                                                          produto->codProd)
                                    : QString());
        edtDescricao->setText(produto ? produto->descricao : QString());
    });
}

void TfrmSimuladorCustos::spbAtualizarClick()
{
    guarded([this] {
        simulador_.GeraCMV(edtIcmsCompra->text());
        mostraCmv();
        recarregaGrades();
        if (pgcPrincipal->currentIndex() != 0)
            pgcPrincipalChange();
    });
}

void TfrmSimuladorCustos::spbPesquisarClick()
{
    guarded([this] {
        int code = 0;
        if (pesquisaProduto) {
            code = pesquisaProduto();
        } else {
            std::unique_ptr<stock::Tdm_est> proprio;
            stock::Tdm_est *est = stock::programStockModule();
            if (!est) {
                proprio = std::make_unique<stock::Tdm_est>(db_);
                est = proprio.get();
            }
            stock::ModoConsultaProduto.clear();
            stock::TF_consProd lookup(est, this);
            lookup.OcultaBotoesControle = true;
            lookup.setWindowFlag(Qt::Window);
            lookup.move(150, 120);
            lookup.exec();
            if (lookup.ProdutoEscolhido())
                code = est->tbProd.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
        }
        if (code <= 0)
            return;
        CarregaProduto(code);
        edtIcmsCompra->setFocus();
    });
}

void TfrmSimuladorCustos::cbbTipoStChange()
{
    const bool porFora = cbbTipoSt->currentIndex() == 1;
    lblVrSt->setVisible(porFora);
    edtVrSt->setVisible(porFora);
    simulador_.DefineTipoSt(porFora ? TipoCalculoSt::PorFora : TipoCalculoSt::PorDentro);
    mostraCmv();
}

void TfrmSimuladorCustos::campoCmvExit()
{
    if (mostrandoCmv_ || !simulador_.temCmv())
        return;
    guarded([this] {
        SimulacaoCmv row = simulador_.cmv();
        try {
            row.vrCompraNf = valor(edtVrCompraNf);
            row.icms = valor(edtIcms);
            row.pis = valor(edtPis);
            row.cofins = valor(edtCofins);
            row.frete = valor(edtFrete);
            row.ipi = valor(edtIpi);
            row.custosFinanceiros = valor(edtCustosFinanceiros);
            row.vrSt = valor(edtVrSt);
        } catch (const ConversionError &) {
            // The row keeps its posted values.
            mostraCmv();
            throw;
        }
        simulador_.GravaCmv(row);
        mostraCmv();
    });
}

void TfrmSimuladorCustos::pgcPrincipalChange()
{
    guarded([this] {
        if (pgcPrincipal->currentIndex() == 1) {
            if (simulador_.margemPendente())
                simulador_.GeraMargemBruta();
            static_cast<MargemModel *>(margemModel_)->recarrega();
        } else if (pgcPrincipal->currentIndex() == 2) {
            simulador_.GeraPVC();
            static_cast<PvcModel *>(pvcModel_)->recarrega();
            static_cast<MargemModel *>(margemModel_)->recarrega();
        }
    });
}

void TfrmSimuladorCustos::mostraCmv()
{
    mostrandoCmv_ = true;
    const bool tem = simulador_.temCmv();
    const QList<QLineEdit *> editaveis{edtVrCompraNf, edtIcms, edtPis,  edtCofins,
                                       edtFrete,      edtIpi,  edtVrSt, edtCustosFinanceiros};
    for (QLineEdit *edit : editaveis)
        edit->setEnabled(tem);
    if (!tem) {
        for (QLineEdit *edit : editaveis)
            edit->clear();
        edtCmv->clear();
    } else {
        const SimulacaoCmv &row = simulador_.cmv();
        edtVrCompraNf->setText(formatFloat(formatoValor, row.vrCompraNf));
        edtIcms->setText(formatFloat(formatoValor, row.icms));
        edtPis->setText(formatFloat(formatoValor, row.pis));
        edtCofins->setText(formatFloat(formatoValor, row.cofins));
        edtFrete->setText(formatFloat(formatoValor, row.frete));
        edtIpi->setText(formatFloat(formatoValor, row.ipi));
        edtCustosFinanceiros->setText(formatFloat(formatoValor, row.custosFinanceiros));
        edtVrSt->setText(formatFloat(formatoSt, row.vrSt));
        edtCmv->setText(formatFloat(formatoValor, row.cmv));
    }
    mostrandoCmv_ = false;
}

void TfrmSimuladorCustos::recarregaGrades()
{
    static_cast<MargemModel *>(margemModel_)->recarrega();
    static_cast<PvcModel *>(pvcModel_)->recarrega();
}

void TfrmSimuladorCustos::AbreParaPrecificacao(const ChamadaSimulador &chamada, QWidget *parent)
{
    guarded([&] {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        app::GravaAuditoriaRotina(user.name, QStringLiteral("Simulador de Custos"));

        QPointer<TfrmSimuladorCustos> form =
            ui::instanciaUnica<TfrmSimuladorCustos>(QStringLiteral("TfrmSimuladorCustos"));
        if (!form)
            form = new TfrmSimuladorCustos(parent);
        form->move(10, 10);
        form->CarregaProduto(chamada.produto);
        form->edtIcmsCompra->setText(formatFloat(QStringLiteral("00.00"), chamada.aliqIcms));
        form->spbAtualizarClick();
        form->cbbTipoSt->setCurrentIndex(chamada.stPorFora ? 1 : 0);
        form->cbbTipoStChange();
        if (form->simulador_.temCmv()) {
            SimulacaoCmv row = form->simulador_.cmv();
            if (chamada.stPorFora) {
                row.vrCompraNf = chamada.custoSemSt;
                row.vrSt = chamada.valorSt;
            } else {
                row.vrCompraNf = form->simulador_.produto() ? form->simulador_.produto()->vrCompra
                                                            : row.vrCompraNf;
            }
            form->simulador_.GravaCmv(row);
            form->mostraCmv();
        }
        if (exibeModal())
            exibeModal()(*form);
        else
            ui::ExibeFormModal(form);
    });
}

} // namespace tarvo::pricing
