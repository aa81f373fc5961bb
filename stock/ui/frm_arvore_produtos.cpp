#include "stock/ui/frm_arvore_produtos.h"

#include "framework/app/rights.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"
#include "framework/ui/window_opener.h"
#include "stock/sale_kits.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

using ui::guarded;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kSemMestre = QString::fromUtf8("Favor selecionar um produto mestre!");
const QString kNaoEncontrado = QString::fromUtf8("Produto não encontrado!");

bool editing(const db::Dataset &d)
{
    return d.Active() &&
           (d.State() == db::DatasetState::Insert || d.State() == db::DatasetState::Edit);
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Keys of the number editors: digits, comma, period and Backspace; Esc and Enter are acted on.
bool numberKey(int key)
{
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Comma ||
           key == Qt::Key_Period || key == Qt::Key_Backspace;
}

// A typed number: comma or period as the decimal separator; blank or unreadable is null.
QVariant readNumber(const QString &text)
{
    const std::optional<double> value = ValorDigitado(text);
    return value ? QVariant(*value) : QVariant();
}

QString numberText(const QVariant &value, int decimals)
{
    if (value.isNull())
        return {};
    return formatFloat(value.toDouble(), decimals, false);
}

void setColumns(db::Dataset &d, const QList<std::pair<const char *, const char *>> &columns)
{
    for (int i = 0; i < d.FieldCount(); ++i)
        d.Fields(i).SetVisible(false);
    for (const auto &[name, label] : columns)
        if (db::Field *field = d.FindField(QString::fromLatin1(name))) {
            field->SetDisplayLabel(u8(label));
            field->SetVisible(true);
        }
}

// The component grid's columns and titles.
QList<std::pair<const char *, const char *>> componentColumns()
{
    return {{"COD_COMPONENTE", "Código"},   {"CALC_DESCRICAO", "Descrição"},
            {"REAJUSTE", "Reajuste (%)"},   {"QTD_COMPONENTE", "Qtd."},
            {"VR_COMPRA", "Vr.Custo"},      {"CALC_UNID", "Unid."},
            {"CALC_VR_VENDA", "Vr. Venda"}, {"CALC_VR_TOTAL", "Vr.Total"}};
}

// The component grid: the editors below it do the editing.
class ComponentesModel : public db::DatasetModel {
public:
    using db::DatasetModel::DatasetModel;
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return db::DatasetModel::flags(index) & ~Qt::ItemIsEditable;
    }
};

} // namespace

QString TfrmArvoreProdutos::Caption()
{
    return QStringLiteral(" :: Kits para Venda ::");
}

TfrmArvoreProdutos::TfrmArvoreProdutos(Tdm_est *est, QWidget *parent) : ui::TfrmTempManut(parent)
{
    if (!est) {
        proprio_ = std::make_unique<Tdm_est>(db::TRyApplicationContext::ADOConnection());
        est = proprio_.get();
    }
    est_ = est;
    if (!ui::instanciaUnica(QStringLiteral("TfrmArvoreProdutos")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmArvoreProdutos"), this);
    setObjectName(QStringLiteral("frmArvoreProdutos"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaKits(), MenuKits, ItemKits);
    rdbOpc1->setText(u8("Código"));
    rdbOpc2->setText(u8("Descrição"));
    rdbOpc2->setChecked(true);
    rdbOpc3->setVisible(false);

    mestre().AfterOpen = [](db::Dataset &d) {
        setColumns(d, {{"COD_PROD", "Código"},
                       {"MESTRE_DESCRICAO", "Descrição"},
                       {"ENVIA_PDV", "Envia para o PDV"}});
    };
    componentes().AfterOpen = [](db::Dataset &d) {
        setColumns(d, componentColumns());
        d.FieldByName(QStringLiteral("QTD_COMPONENTE"))
            .SetDisplayFormat(QStringLiteral("#,###0.000"));
        for (const char *money : {"REAJUSTE", "VR_COMPRA", "CALC_VR_VENDA", "CALC_VR_TOTAL"})
            d.FieldByName(QString::fromLatin1(money)).SetDisplayFormat(QStringLiteral("#,##0.00"));
    };
    est_->CalculaTotaisKit = [this] { CalculaTotaisKit(); };
    est_->HabilitaArvoreInferior = [this](bool enabled) {
        HabilitaArvoreInferior(enabled);
        mostraComponente();
    };
    setDataset(&mestre());
    buildDetail();
    rebindActions();
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { guarded([this] { ckbTodosRegistrosClickKit(); }); });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (!trocandoPagina_)
            guarded([this] { pgcPrincipalChangeKit(); });
    });
}

TfrmArvoreProdutos::~TfrmArvoreProdutos()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmArvoreProdutos"), this);
    if (componentesModel_)
        componentesModel_->setDataset(nullptr);
    setDataset(nullptr);
    est_->CalculaTotaisKit = nullptr;
    est_->HabilitaArvoreInferior = nullptr;
    mestre().AfterOpen = nullptr;
    componentes().AfterOpen = nullptr;
}

db::Dataset &TfrmArvoreProdutos::mestre() const
{
    return est_->adodtsArvoreProdutosMestre;
}

db::Dataset &TfrmArvoreProdutos::componentes() const
{
    return est_->adodtsArvoreProdutos;
}

void TfrmArvoreProdutos::buildDetail()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);

    grpMestre = new QGroupBox(QStringLiteral("Produto Mestre"), tbsDetalhe);
    auto *top = new QHBoxLayout(grpMestre);
    dbedtCodMestre = new QLineEdit(grpMestre);
    dbedtCodMestre->setObjectName(QStringLiteral("dbedtCodMestre"));
    dbedtCodMestre->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    dbedtCodMestre->setMaximumWidth(90);
    btnPesqMestre = new QToolButton(grpMestre);
    btnPesqMestre->setObjectName(QStringLiteral("btnPesqMestre"));
    btnPesqMestre->setText(QStringLiteral("..."));
    edtDescMestre = new QLineEdit(grpMestre);
    edtDescMestre->setObjectName(QStringLiteral("edtDescMestre"));
    edtDescMestre->setReadOnly(true);
    top->addWidget(dbedtCodMestre);
    top->addWidget(btnPesqMestre);
    top->addWidget(edtDescMestre, 1);
    layout->addWidget(grpMestre);

    auto *totals = new QHBoxLayout;
    const auto totalBox = [&](const char *name, const char *label) {
        auto *caption = new QLabel(u8(label), tbsDetalhe);
        auto *box = new QLineEdit(tbsDetalhe);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        totals->addWidget(caption);
        totals->addWidget(box);
        return box;
    };
    edtVrCusto = totalBox("edtVrCusto", "Vr. Custo");
    edtLucro = totalBox("edtLucro", "Lucro (%)");
    edtVrVenda = totalBox("edtVrVenda", "Vr. Venda");
    totals->addStretch(1);
    layout->addLayout(totals);

    dbgComponentes = new QTableView(tbsDetalhe);
    dbgComponentes->setObjectName(QStringLiteral("dbgComponentes"));
    dbgComponentes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgComponentes->setSelectionMode(QAbstractItemView::SingleSelection);
    componentesModel_ = new ComponentesModel(&componentes(), this);
    {
        // The titles hold before the components are first read, their calculated fields too.
        QList<db::DatasetModel::Column> columns;
        for (const auto &[name, title] : componentColumns())
            columns.append({QString::fromLatin1(name), u8(title)});
        componentesModel_->setColumns(columns);
    }
    dbgComponentes->setModel(componentesModel_);
    connect(componentesModel_, &db::DatasetModel::currentRowChanged, this,
            [this] { guarded([this] { mostraComponente(); }); });
    connect(dbgComponentes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &index) {
                if (index.isValid() && componentesModel_->currentRow() != index.row())
                    guarded([this, index] { componentesModel_->setCurrentRow(index.row()); });
            });
    layout->addWidget(dbgComponentes, 1);

    // The editors of the row: readjustment, quantity and sale value.
    auto *editors = new QHBoxLayout;
    const auto editor = [&](const char *name, const char *label) {
        editors->addWidget(new QLabel(u8(label), tbsDetalhe));
        auto *box = new QLineEdit(tbsDetalhe);
        box->setObjectName(QString::fromLatin1(name));
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
        editors->addWidget(box);
        return box;
    };
    edtReajuste = editor("edtReajuste", "Reajuste (%)");
    edtQtd = editor("edtQtd", "Qtd.");
    edtVrVendaItem = editor("edtVrVendaItem", "Vr. Venda");
    editors->addStretch(1);
    layout->addLayout(editors);
    connect(edtReajuste, &QLineEdit::textEdited, this, [this](const QString &text) {
        guarded([this, text] { escreveNumero(QStringLiteral("REAJUSTE"), text); });
    });
    connect(edtQtd, &QLineEdit::textEdited, this, [this](const QString &text) {
        guarded([this, text] { escreveNumero(QStringLiteral("QTD_COMPONENTE"), text); });
    });
    connect(edtVrVendaItem, &QLineEdit::textEdited, this,
            [this] { guarded([this] { editaLinha(); }); });

    auto *bottom = new QHBoxLayout;
    dbedtCod = new QLineEdit(tbsDetalhe);
    dbedtCod->setObjectName(QStringLiteral("dbedtCod"));
    dbedtCod->setMaximumWidth(90);
    dbedtCod->installEventFilter(this);
    btnPesqComponente = new QToolButton(tbsDetalhe);
    btnPesqComponente->setObjectName(QStringLiteral("btnPesqComponente"));
    btnPesqComponente->setText(QStringLiteral("..."));
    edtDescComponente = new QLineEdit(tbsDetalhe);
    edtDescComponente->setObjectName(QStringLiteral("edtDescComponente"));
    edtDescComponente->setReadOnly(true);
    const auto picture = [&](const char *name, const QString &text, const QString &hint) {
        auto *button = new QToolButton(tbsDetalhe);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolTip(hint);
        button->setFocusPolicy(Qt::NoFocus); // picture buttons leave the focus where it is
        return button;
    };
    sbtMais = picture("sbtMais", QStringLiteral("+"), u8("Incluir componente"));
    sbtMenos = picture("sbtMenos", QStringLiteral("-"), u8("Excluir componente"));
    spbAtualizarCusto = picture("spbAtualizarCusto", QStringLiteral("$"),
                                u8("Atualizar valor de custo do produto"));
    bottom->addWidget(dbedtCod);
    bottom->addWidget(btnPesqComponente);
    bottom->addWidget(edtDescComponente, 1);
    bottom->addWidget(sbtMais);
    bottom->addWidget(sbtMenos);
    bottom->addWidget(spbAtualizarCusto);
    layout->addLayout(bottom);

    rdgEnviaPDV = new QGroupBox(u8("Envia kit para o PDV"), tbsDetalhe);
    rdgEnviaPDV->setObjectName(QStringLiteral("rdgEnviaPDV"));
    auto *choice = new QHBoxLayout(rdgEnviaPDV);
    rdbEnviaSim = new QRadioButton(QStringLiteral("Sim"), rdgEnviaPDV);
    rdbEnviaNao = new QRadioButton(u8("Não"), rdgEnviaPDV);
    rdbEnviaNao->setChecked(true);
    choice->addWidget(rdbEnviaSim);
    choice->addWidget(rdbEnviaNao);
    layout->addWidget(rdgEnviaPDV);

    lblUnidade = new QLabel(QStringLiteral("UF_frmArvoreProdutos"), this);
    lblUnidade->setObjectName(QStringLiteral("lblUnidade"));
    stbPrincipal->addPermanentWidget(lblUnidade);
    ui::hideInternalNamePanel(lblUnidade);

    dbedtCodMestre->installEventFilter(this);
    connect(btnPesqMestre, &QToolButton::clicked, this,
            [this] { guarded([this] { btnPesqMestreClick(); }); });
    connect(btnPesqComponente, &QToolButton::clicked, this,
            [this] { guarded([this] { btnPesqComponenteClick(); }); });
    connect(sbtMais, &QToolButton::clicked, this, [this] { guarded([this] { sbtMaisClick(); }); });
    connect(sbtMenos, &QToolButton::clicked, this,
            [this] { guarded([this] { sbtMenosClick(); }); });
    connect(spbAtualizarCusto, &QToolButton::clicked, this,
            [this] { guarded([this] { spbAtualizarCustoClick(); }); });
    HabilitaArvoreInferior(false);
    habilitaEditores();
}

void TfrmArvoreProdutos::rebindActions()
{
    rebindAction(actNovo, &TfrmArvoreProdutos::actNovoExecute);
    rebindAction(actAlterar, &TfrmArvoreProdutos::actAlterarExecute);
    rebindAction(actSalvar, &TfrmArvoreProdutos::actSalvarExecute);
    rebindAction(actCancelar, &TfrmArvoreProdutos::actCancelarExecute);
    rebindAction(actExcluir, &TfrmArvoreProdutos::actExcluirExecute);
}

// --- Helpers.

bool TfrmArvoreProdutos::kitEditando() const
{
    return editing(mestre());
}

bool TfrmArvoreProdutos::componenteEditando() const
{
    return editing(componentes());
}

int TfrmArvoreProdutos::empresa() const
{
    return db::currentCompany();
}

void TfrmArvoreProdutos::abreLista(bool todos)
{
    CriterioKit criterio;
    criterio.porCodigo = rdbOpc1->isChecked();
    criterio.semelhanca = ckbPorSemelhanca->isChecked();
    criterio.texto = edtTxtPesquisa->text();
    PesquisaKits(mestre(), empresa(), todos ? nullptr : &criterio);
}

void TfrmArvoreProdutos::reabreLista()
{
    mestre().Close();
    mestre().Open();
}

void TfrmArvoreProdutos::abreComponentes(int kit)
{
    AbreComponentesKit(componentes(), empresa(), kit);
    kitCarregado_ = kit;
    mostraComponente();
}

template <typename F> void TfrmArvoreProdutos::aoSair(F handler)
{
    if (saindo_)
        return;
    saindo_ = true;
    guarded(handler);
    saindo_ = false;
}

void TfrmArvoreProdutos::mostraMestre()
{
    const bool open = mestre().Active() && !mestre().IsEmpty();
    const int code = open ? mestre().FieldByName(QStringLiteral("COD_PROD")).AsInteger() : 0;
    dbedtCodMestre->setText(code > 0 ? QString::number(code) : QString());
    edtDescMestre->setText(
        open ? mestre().FieldByName(QStringLiteral("MESTRE_DESCRICAO")).AsString() : QString());
    const bool sim =
        open && mestre().FieldByName(QStringLiteral("ENVIA_PDV")).AsString() == QLatin1String("S");
    (sim ? rdbEnviaSim : rdbEnviaNao)->setChecked(true);
}

void TfrmArvoreProdutos::mostraComponente()
{
    db::Dataset &c = componentes();
    const bool row = c.Active() && !c.IsEmpty();
    const auto value = [&](const char *field) {
        return row ? c.FieldByName(QString::fromLatin1(field)).Value() : QVariant();
    };
    const int code = value("COD_COMPONENTE").toInt();
    dbedtCod->setText(code > 0 ? QString::number(code) : QString());
    edtDescComponente->setText(value("CALC_DESCRICAO").toString());
    edtReajuste->setText(numberText(value("REAJUSTE"), 2));
    edtQtd->setText(numberText(value("QTD_COMPONENTE"), 3));
    edtVrVendaItem->setText(row ? numberText(value("CALC_VR_VENDA"), 2) : QString());
    if (row && componentesModel_) {
        const int current = componentesModel_->currentRow();
        if (current >= 0)
            dbgComponentes->selectRow(current);
    }
}

void TfrmArvoreProdutos::habilitaEditores()
{
    const bool enabled = kitEditando();
    for (QLineEdit *e : {edtReajuste, edtQtd, edtVrVendaItem})
        e->setReadOnly(!enabled);
}

// Typing in an editor puts the current row in edit, as typing in a grid cell does.
void TfrmArvoreProdutos::editaLinha()
{
    if (!kitEditando() || !componentes().Active() || componentes().IsEmpty())
        return;
    if (!componenteEditando())
        componentes().Edit();
}

void TfrmArvoreProdutos::escreveNumero(const QString &field, const QString &text)
{
    editaLinha();
    if (componenteEditando())
        componentes().FieldByName(field).SetValue(readNumber(text));
}

void TfrmArvoreProdutos::voltaParaLista(const QString &status)
{
    if (kitEditando())
        mestre().Cancel();
    dbGridMain->setEnabled(true);
    trocandoPagina_ = true;
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    trocandoPagina_ = false;
    SituacaoBotao(true);
    setStatus(status);
    reabreLista();
    PesquisaArvore(false);
    HabilitaArvoreSuperior(true);
    HabilitaArvoreInferior(false);
    habilitaEditores();
    if (edtTxtPesquisa->isEnabled())
        edtTxtPesquisa->setFocus();
}

// --- Operations.

void TfrmArvoreProdutos::HabilitaArvoreSuperior(bool enabled)
{
    dbedtCodMestre->setEnabled(enabled);
    edtDescMestre->setEnabled(enabled);
    btnPesqMestre->setEnabled(enabled);
}

void TfrmArvoreProdutos::PesquisaArvore(bool open)
{
    if (!mestre().Active())
        return;
    if (!open) {
        componentes().Close();
        mostraComponente();
        return;
    }
    QCoreApplication::processEvents();
    abreComponentes(mestre().FieldByName(QStringLiteral("COD_PROD")).AsInteger());
}

void TfrmArvoreProdutos::SituacaoBotao(bool browsing)
{
    SetBrowseMode(browsing);
}

void TfrmArvoreProdutos::HabilitaArvoreInferior(bool enabled)
{
    dbedtCod->setEnabled(enabled);
    btnPesqComponente->setEnabled(enabled);
    edtDescComponente->setEnabled(enabled);
}

void TfrmArvoreProdutos::CalculaTotaisKit()
{
    const TotaisKit t = stock::CalculaTotaisKit(ComponentesDoDataset(componentes()));
    edtVrCusto->setText(TextoTotalKit(t.custo));
    edtLucro->setText(TextoTotalKit(t.margem));
    edtVrVenda->setText(TextoTotalKit(t.venda));
    if (!componenteEditando())
        mostraComponente();
}

bool TfrmArvoreProdutos::ValidaFilialComponentes()
{
    QList<int> codes;
    for (const ComponenteKit &c : ComponentesDoDataset(componentes()))
        codes << c.codComponente;
    const int kit = mestre().FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    const int failing = ComponenteForaDaFilialKit(est_->Connection(), empresa(), kit, codes);
    if (failing < 0)
        return true;
    MensagemSistema(MensagemFilialComponentes(), QStringLiteral("I"));
    componentesModel_->setCurrentRow(failing);
    dbgComponentes->setFocus();
    return false;
}

void TfrmArvoreProdutos::AplicaEnviaPDV()
{
    stock::AplicaEnviaPDV(componentes(),
                          rdbEnviaSim->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
}

// --- Handlers.

void TfrmArvoreProdutos::FormShow()
{
    ui::TfrmTempManut::FormShow();
    abreLista(true);
    spbAtualizarCusto->setVisible(ExibeAtualizarCustoKit(est_->Connection()));
}

void TfrmArvoreProdutos::FormClose()
{
    ui::TfrmTempManut::FormClose();
    if (componentes().Active() && componentes().CachedUpdates())
        componentes().CancelUpdates();
    componentes().Close();
    mestre().Close();
    ui::retiraInstanciaUnica(QStringLiteral("TfrmArvoreProdutos"), this);
}

void TfrmArvoreProdutos::changeEvent(QEvent *event)
{
    ui::TfrmTempManut::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded([this] { FormActivate(); });
}

void TfrmArvoreProdutos::ProdutoEscolhidoNaConsulta(int codProd, double vrCompra)
{
    escolhido_ = codProd;
    custoEscolhido_ = vrCompra;
}

void TfrmArvoreProdutos::FormActivate()
{
    if (escolhido_ <= 0 || !(kitEditando() || componenteEditando()))
        return;
    const int chosen = escolhido_;
    escolhido_ = 0;
    QWidget *focus = QApplication::focusWidget();
    if (focus == edtDescMestre && kitEditando()) {
        dbedtCodMestre->setText(QString::number(chosen));
        mestre().FieldByName(QStringLiteral("COD_PROD")).SetAsInteger(chosen);
        dbedtCodMestreExit();
    } else if (focus == edtDescComponente && componenteEditando()) {
        componentes().FieldByName(QStringLiteral("COD_COMPONENTE")).SetAsInteger(chosen);
        componentes().FieldByName(QStringLiteral("VR_COMPRA")).SetAsFloat(custoEscolhido_);
        dbedtCod->setText(QString::number(chosen));
        edtDescComponente->setText(LeProdutoKit(est_->Connection(), empresa(), chosen).descricao);
        edtDescComponente->setFocus();
    }
}

void TfrmArvoreProdutos::abreConsulta()
{
    auto *lookup = new TF_consProd(est_, this);
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->OcultaBotoesControle = true;
    connect(lookup, &QDialog::finished, this, [this, lookup] {
        if (!lookup->ProdutoEscolhido())
            return;
        db::Dataset &chosen = est_->tbProd;
        ProdutoEscolhidoNaConsulta(chosen.FieldByName(QStringLiteral("COD_PROD")).AsInteger(),
                                   chosen.FieldByName(QStringLiteral("VR_COMPRA")).AsFloat());
    });
    lookup->move(10, 0);
    lookup->show();
}

void TfrmArvoreProdutos::btnPesqMestreClick()
{
    edtDescMestre->setFocus();
    abreConsulta();
}

void TfrmArvoreProdutos::btnPesqComponenteClick()
{
    edtDescComponente->setFocus();
    abreConsulta();
}

void TfrmArvoreProdutos::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (!kitEditando())
        return;
    componentes().Close();
    abreComponentes(0);
    mostraMestre();
    CalculaTotaisKit();
    HabilitaArvoreSuperior(true);
    habilitaEditores();
    dbedtCodMestre->setFocus();
    rdbEnviaNao->setChecked(true);
}

void TfrmArvoreProdutos::dbedtCodMestreExit()
{
    const QString text = dbedtCodMestre->text().trimmed();
    if (text.isEmpty() || !kitEditando())
        return;
    const int code = text.toInt();
    mestre().FieldByName(QStringLiteral("COD_PROD")).SetAsInteger(code);
    const ProdutoKit product = LeProdutoKit(est_->Connection(), empresa(), code);
    mestre().FieldByName(QStringLiteral("MESTRE_DESCRICAO")).SetAsString(product.descricao);
    edtDescMestre->setText(product.descricao);
    if (product.descricao.isEmpty()) {
        MensagemSistema(kNaoEncontrado, QStringLiteral("I"));
        edtDescMestre->setFocus();
        return;
    }
    // Leaving the edit again without changing the code keeps the components keyed so far.
    if (componentes().Active() && kitCarregado_ == code)
        return;
    componentes().Close();
    abreComponentes(code);
    CalculaTotaisKit();
}

void TfrmArvoreProdutos::sbtMaisClick()
{
    if (!kitEditando() || componenteEditando())
        return;
    if (edtDescMestre->text().trimmed().isEmpty()) {
        MensagemSistema(kSemMestre, QStringLiteral("I"));
        dbedtCodMestre->setFocus();
        return;
    }
    db::Dataset &c = componentes();
    if (!c.Active())
        abreComponentes(mestre().FieldByName(QStringLiteral("COD_PROD")).AsInteger());
    c.Last();
    dbgComponentes->setCurrentIndex(
        componentesModel_->index(qMax(0, componentesModel_->currentRow()), 0));
    c.Append();
    c.FieldByName(QStringLiteral("COD_EMP")).SetAsInteger(empresa());
    c.FieldByName(QStringLiteral("COD_PROD"))
        .SetAsInteger(mestre().FieldByName(QStringLiteral("COD_PROD")).AsInteger());
    c.FieldByName(QStringLiteral("REAJUSTE")).SetAsFloat(0);
    mostraComponente();
    HabilitaArvoreInferior(true);
    dbedtCod->setFocus();
}

bool TfrmArvoreProdutos::dbedtCodKeyPress(int key)
{
    if (key == Qt::Key_Escape) {
        if (componenteEditando())
            componentes().Cancel();
        return true;
    }
    if (isEnter(key)) {
        edtDescComponente->setFocus();
        return true;
    }
    return !((key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Backspace);
}

void TfrmArvoreProdutos::dbedtCodExit()
{
    if (!kitEditando() || !componenteEditando() || dbedtCodMestre->text().trimmed().isEmpty())
        return;
    // Nothing typed yet (the lookup button leaves the edit blank): nothing to look up.
    if (dbedtCod->text().trimmed().isEmpty())
        return;
    db::Dataset &c = componentes();
    const int code = dbedtCod->text().trimmed().toInt();
    c.FieldByName(QStringLiteral("COD_COMPONENTE")).SetAsInteger(code);
    const ProdutoKit product = LeProdutoKit(est_->Connection(), empresa(), code);
    edtDescComponente->setText(product.descricao);
    if (product.descricao.isEmpty()) {
        MensagemSistema(kNaoEncontrado, QStringLiteral("I"));
        edtDescComponente->setFocus();
        return;
    }
    if (code <= 0) {
        MensagemSistema(kNaoEncontrado, QStringLiteral("I"));
        dbedtCod->setFocus();
        return;
    }
    // A new component starts with its product's registered margin and cost.
    c.FieldByName(QStringLiteral("REAJUSTE")).SetAsFloat(product.lucro);
    c.FieldByName(QStringLiteral("VR_COMPRA")).SetAsFloat(product.vrCompra);
    mostraComponente();
    edtReajuste->setFocus();
}

bool TfrmArvoreProdutos::edtReajusteKeyPress(int key)
{
    if (!kitEditando()) {
        dbgComponentes->setFocus();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (componenteEditando())
            componentes().Cancel();
        return true;
    }
    if (isEnter(key)) {
        if (!componenteEditando())
            return true;
        if (componentes().FieldByName(QStringLiteral("REAJUSTE")).IsNull())
            return true; // stays in the editor
        if (edtDescMestre->text().trimmed().isEmpty()) {
            MensagemSistema(kSemMestre, QStringLiteral("I"));
            dbedtCodMestre->setFocus();
            return true;
        }
        edtQtd->setFocus();
        return true;
    }
    return !numberKey(key);
}

void TfrmArvoreProdutos::edtReajusteExit()
{
    QWidget *next = QApplication::focusWidget();
    if (next == dbedtCod || next == edtQtd || !componenteEditando())
        return;
    db::Field &readjustment = componentes().FieldByName(QStringLiteral("REAJUSTE"));
    if (readjustment.IsNull()) {
        readjustment.SetAsFloat(0);
        edtReajuste->setText(numberText(0.0, 2));
    }
}

bool TfrmArvoreProdutos::edtQtdKeyPress(int key)
{
    if (!kitEditando()) {
        dbgComponentes->setFocus();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (componenteEditando())
            componentes().Cancel();
        return true;
    }
    if (isEnter(key)) {
        if (!componenteEditando())
            return true;
        const double qtd = componentes().FieldByName(QStringLiteral("QTD_COMPONENTE")).AsFloat();
        if (edtDescMestre->text().trimmed().isEmpty()) {
            MensagemSistema(kSemMestre, QStringLiteral("I"));
            dbedtCodMestre->setFocus();
        } else if (componentes().FieldByName(QStringLiteral("COD_COMPONENTE")).AsInteger() <= 0) {
            // A row without its product would only fail at the save.
            MensagemSistema(kNaoEncontrado, QStringLiteral("I"));
            dbedtCod->setFocus();
        } else if (qtd > 0) {
            componentes().Post(); // stores the sale value; the module re-totals the kit
            HabilitaArvoreInferior(false);
            dbgComponentes->setFocus();
        }
        return true;
    }
    return !numberKey(key);
}

void TfrmArvoreProdutos::edtQtdExit()
{
    QWidget *next = QApplication::focusWidget();
    if (next == dbedtCod || next == edtReajuste || !componenteEditando())
        return;
    if (componentes().FieldByName(QStringLiteral("QTD_COMPONENTE")).AsFloat() <= 0) {
        MensagemSistema(u8("Quantidade não pode ser menor ou igual a zero!"), QStringLiteral("I"));
        edtQtd->setFocus();
    }
}

bool TfrmArvoreProdutos::edtVrVendaKeyPress(int key)
{
    if (!kitEditando()) {
        dbgComponentes->setFocus();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (componenteEditando())
            componentes().Cancel();
        return true;
    }
    return !numberKey(key);
}

void TfrmArvoreProdutos::edtVrVendaExit()
{
    if (!componentes().Active() || componentes().IsEmpty())
        return;
    if (edtVrVendaItem->text().trimmed().isEmpty())
        edtVrVendaItem->setText(QStringLiteral("0"));
    if (!componenteEditando())
        return;
    const double typed = readNumber(edtVrVendaItem->text()).toDouble();
    const int code = componentes().FieldByName(QStringLiteral("COD_COMPONENTE")).AsInteger();
    // The product register's current cost, not the row's captured one.
    const ProdutoKit product = LeProdutoKit(est_->Connection(), empresa(), code);
    try {
        componentes()
            .FieldByName(QStringLiteral("REAJUSTE"))
            .SetAsFloat(ReajustePorValorVenda(typed, product.vrCompra));
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("I"));
        edtVrVendaItem->setText(
            numberText(componentes().FieldByName(QStringLiteral("CALC_VR_VENDA")).Value(), 2));
        return;
    }
    edtReajuste->setText(
        numberText(componentes().FieldByName(QStringLiteral("REAJUSTE")).Value(), 2));
    edtVrVendaItem->setText(numberText(
        ValorVendaComponente(componentes().FieldByName(QStringLiteral("VR_COMPRA")).AsFloat(),
                             componentes().FieldByName(QStringLiteral("REAJUSTE")).Value()),
        2));
}

bool TfrmArvoreProdutos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        bool handled = false;
        guarded([&] {
            if (watched == dbedtCod)
                handled = dbedtCodKeyPress(key);
            else if (watched == edtReajuste)
                handled = edtReajusteKeyPress(key);
            else if (watched == edtQtd)
                handled = edtQtdKeyPress(key);
            else if (watched == edtVrVendaItem)
                handled = edtVrVendaKeyPress(key);
        });
        if (handled)
            return true;
    } else if (event->type() == QEvent::FocusIn && !kitEditando() &&
               (watched == edtReajuste || watched == edtQtd || watched == edtVrVendaItem)) {
        // The editors open only while the kit is being created or altered.
        dbgComponentes->setFocus();
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == dbedtCodMestre)
            aoSair([this] { dbedtCodMestreExit(); });
        else if (watched == dbedtCod)
            aoSair([this] { dbedtCodExit(); });
        else if (watched == edtReajuste)
            aoSair([this] { edtReajusteExit(); });
        else if (watched == edtQtd)
            aoSair([this] { edtQtdExit(); });
        else if (watched == edtVrVendaItem)
            aoSair([this] { edtVrVendaExit(); });
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

void TfrmArvoreProdutos::sbtMenosClick()
{
    if (!kitEditando() || !componentes().Active() || componentes().IsEmpty())
        return;
    if (componenteEditando())
        componentes().Cancel();
    if (componentes().IsEmpty())
        return;
    componentes().Delete();
    CalculaTotaisKit();
    mostraComponente();
}

void TfrmArvoreProdutos::spbAtualizarCustoClick()
{
    db::Dataset &c = componentes();
    if (!mestre().Active() || mestre().State() == db::DatasetState::Browse || !c.Active() ||
        c.IsEmpty() || c.FieldByName(QStringLiteral("COD_COMPONENTE")).AsInteger() == 0)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QString description = c.FieldByName(QStringLiteral("CALC_DESCRICAO")).AsString();
    if (!ConfirmacaoSistema(user.name +
                                u8(", deseja realmente atualizar o valor de custo do produto ") +
                                description.trimmed() + QStringLiteral("?"),
                            QStringLiteral("S")))
        return;
    ProdutoKit product;
    try {
        product = LeProdutoKit(est_->Connection(), empresa(),
                               c.FieldByName(QStringLiteral("COD_COMPONENTE")).AsInteger());
    } catch (const std::exception &e) {
        const auto *error = dynamic_cast<const Error *>(&e);
        MensagemSistema(u8("ERRO ao pesquisar valor de compra do produto!\rMsg.Original : ") +
                            (error ? error->message() : QString::fromUtf8(e.what())),
                        QStringLiteral("E"));
        return;
    }
    if (!product.found)
        return;
    if (!componenteEditando())
        c.Edit();
    c.FieldByName(QStringLiteral("VR_COMPRA")).SetAsFloat(product.vrCompra);
    c.Post();
}

void TfrmArvoreProdutos::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (!kitEditando())
        return;
    PesquisaArvore(true);
    mostraMestre();
    HabilitaArvoreSuperior(false);
    habilitaEditores();
    CalculaTotaisKit();
}

void TfrmArvoreProdutos::actSalvarExecute()
{
    if (!kitEditando())
        return;
    if (componentes().Active() && componentes().IsEmpty()) {
        MensagemSistema(u8("É necessário incluir no mínimo um sub-produto para o produto mestre!"),
                        QStringLiteral("I"));
        return;
    }
    db::Database &db = est_->Connection();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, empresa(), user.userCode, sistema(), menu(), item(),
                      mestre().State() == db::DatasetState::Insert ? app::Direito::Incluir
                                                                   : app::Direito::Alterar);
    if (SegregaPedidosPorFilial(db, empresa()) && !ValidaFilialComponentes())
        return;
    const int kit = mestre().FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    try {
        SalvaKit(db, componentes(), empresa(), kit,
                 rdbEnviaSim->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    } catch (const KitRecusado &e) {
        MensagemSistema(e.message(), QStringLiteral("I"));
        if (e.motivo() == KitRecusado::Motivo::Filial)
            dbgComponentes->setFocus();
        return;
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    voltaParaLista(QStringLiteral("Salvo"));
}

void TfrmArvoreProdutos::actCancelarExecute()
{
    if (!kitEditando())
        return;
    if (componentes().Active()) {
        if (componenteEditando())
            componentes().Cancel();
        componentes().CancelUpdates();
    }
    voltaParaLista(QStringLiteral("Cancelado"));
}

void TfrmArvoreProdutos::actExcluirExecute()
{
    if (!mestre().Active() || mestre().State() != db::DatasetState::Browse || mestre().IsEmpty())
        return;
    const int kit = mestre().FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    PesquisaArvore(true);
    CalculaTotaisKit();
    mostraMestre();
    trocandoPagina_ = true;
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    trocandoPagina_ = false;
    dbGridMain->setEnabled(false);
    setStatus(QStringLiteral("Excluir"));
    const bool yes =
        ConfirmacaoSistema(u8("Deseja realmente excluir este registro?"), QStringLiteral("S"));
    if (yes) {
        try {
            db::Database &db = est_->Connection();
            db::TRyApplicationContextUserData user;
            db::TRyApplicationContext::GetUserData(user);
            app::exigeDireito(db, empresa(), user.userCode, sistema(), menu(), item(),
                              app::Direito::Excluir);
            ExcluiKit(db, empresa(), kit);
        } catch (...) {
            dbGridMain->setEnabled(true);
            throw;
        }
        componentes().Close();
        reabreLista();
        trocandoPagina_ = true;
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        trocandoPagina_ = false;
        SituacaoBotao(true);
        setStatus(QStringLiteral("Excluido"));
    } else {
        setStatus(QStringLiteral("Cancelado"));
    }
    dbGridMain->setEnabled(true);
}

void TfrmArvoreProdutos::pgcPrincipalChangeKit()
{
    if (kitEditando())
        return; // the template keeps an edited kit on its detail page
    PesquisaArvore(false);
    if (pgcPrincipal->currentWidget() == tbsDetalhe) {
        if (!mestre().Active() || mestre().IsEmpty())
            return;
        recNoLista_ = mestre().RecNo();
        PesquisaArvore(true);
        mostraMestre();
        CalculaTotaisKit();
        dbedtCodMestre->setFocus();
    } else if (mestre().Active()) {
        const int recNo = recNoLista_ > 0 ? recNoLista_ : mestre().RecNo();
        reabreLista();
        if (recNo > 0 && recNo <= mestre().RecordCount())
            mestre().SetRecNo(recNo);
    } else {
        abreLista(true);
    }
}

void TfrmArvoreProdutos::ckbTodosRegistrosClickKit()
{
    if (ckbTodosRegistros->isChecked())
        abreLista(true);
}

void TfrmArvoreProdutos::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

} // namespace tarvo::stock
