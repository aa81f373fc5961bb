/*
 * Searches quotation batches by one of four criteria and shows the products of the batch under the
 * cursor. The radio buttons decide which filter widgets are visible, which check applies and which
 * option goes into the query. Both lists live in the receipt::Tdm_compras2 module passed in, not
 * in the window, so the batch left under the cursor is still there for the caller after closing.
 * The window only lends the module a scroll hook, set in the constructor and removed in the
 * destructor. Enter in the search box or in the batch grid closes the window.
 */
#include "purchasing/ui/frm_cons_lote_cota.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/pedido_compra_regras.h"
#include "receipt/tdm_compras2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

// Captions hold accented letters, so the literals are decoded as UTF-8; a Latin-1 conversion would
// garble them.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The model is a child of the view and goes with it, but the dataset is only pointed to and must
// outlive the grid.
QTableView *grade(QWidget *pai, const char *nome, db::Dataset &dados,
                  const QList<db::DatasetModel::Column> &colunas)
{
    auto *view = new QTableView(pai);
    view->setObjectName(QLatin1String(nome));
    auto *modelo = new db::DatasetModel(&dados, view);
    modelo->setColumns(colunas);
    modelo->setReadOnly(true);
    view->setModel(modelo);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->setVisible(false);
    return view;
}

} // namespace

// The module is held by reference and must outlive the window, whose destructor still uses it.
TfrmConsLoteCota::TfrmConsLoteCota(db::Database &db, receipt::Tdm_compras2 &modulo, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), dm_(modulo), filiais_(db)
{
    setObjectName(S("frmConsLoteCota"));
    setWindowTitle(S(":: Consulta Lote de Cotação ::"));
    auto *pagina = new QVBoxLayout(body());
    auto *filtros = new QGridLayout;
    rdbNumero = new QRadioButton(S("Nº Lote Cotação"), body());
    rdbPeriodo = new QRadioButton(S("Período"), body());
    rdbFilial = new QRadioButton(S("Filial"), body());
    rdbPrioridade = new QRadioButton(S("Prioridade"), body());
    int col = 0;
    for (auto [radio, nome] : {std::pair{rdbNumero, "rdbNumero"},
                               {rdbPeriodo, "rdbPeriodo"},
                               {rdbFilial, "rdbFilial"},
                               {rdbPrioridade, "rdbPrioridade"}}) {
        radio->setObjectName(QLatin1String(nome));
        filtros->addWidget(radio, 0, col);
        // Captures a copy of the option number, which is the column plus one: the branch button in
        // column 2 gets option 3, the number that opcao() returns for it.
        const int opcao = ++col;
        connect(radio, &QRadioButton::clicked, this, [this, opcao] { MostraFiltroLote(opcao); });
    }
    edtPesquisa = new QLineEdit(body());
    edtPesquisa->setObjectName(S("edtPesquisa"));
    edtPesquisa->installEventFilter(this);
    ckbPorSemelhanca = new QCheckBox(S("Por Semelhança"), body());
    ckbPorSemelhanca->setObjectName(S("ckbPorSemelhanca"));
    ckbPorSemelhanca->setChecked(true);
    edtDataInicial = new QLineEdit(body());
    edtDataInicial->setObjectName(S("edtDataInicial"));
    edtDataFinal = new QLineEdit(body());
    edtDataFinal->setObjectName(S("edtDataFinal"));
    for (QLineEdit *data : {edtDataInicial, edtDataFinal})
        data->setInputMask(S("99/99/99;_"));
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(S("cbbFilial"));
    cbbPrioridade = new QComboBox(body());
    cbbPrioridade->setObjectName(S("cbbPrioridade"));
    cbbPrioridade->addItems({S("1 - Normal"), S("2 - Urgente"), S("3 - Urgentíssima")});
    // Nothing is preselected, so the check before the search can tell that no priority was chosen.
    cbbPrioridade->setCurrentIndex(-1);
    btnPesquisar = new QPushButton(S("Pesquisar"), body());
    btnPesquisar->setObjectName(S("btnPesquisar"));
    auto *linha = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{edtPesquisa, ckbPorSemelhanca})
        linha->addWidget(w);
    linha->addWidget(new QLabel(S("Data Inicial"), body()));
    linha->addWidget(edtDataInicial);
    linha->addWidget(new QLabel(S("Data Final"), body()));
    linha->addWidget(edtDataFinal);
    for (QWidget *w : std::initializer_list<QWidget *>{cbbFilial, cbbPrioridade, btnPesquisar})
        linha->addWidget(w);
    pagina->addLayout(filtros);
    pagina->addLayout(linha);
    dbgLotes = grade(body(), "dbgLotes", dm_.adodtsConsLoteCota,
                     {{S("COD_DIV"), S("Cód. Filial")},
                      {S("COD_LOTE_COTA"), S("Lote")},
                      {S("DATA_CADASTRO"), S("Data de Cadastro")},
                      {S("STATUS_DESC"), S("Status")},
                      {S("PRIORIDADE_DESC"), S("Prioridade")}});
    dbgLotes->installEventFilter(this);
    pagina->addWidget(dbgLotes, 2);
    // The products of the batch chosen above.
    dbgItens = grade(body(), "dbgItens", dm_.adodtsConsLoteCotaItem,
                     {{S("ITEM"), S("Item")},
                      {S("COD_PROD_EXIB"), S("Cód. Prod.")},
                      {S("DESCRICAO"), S("Descrição")},
                      {S("UNID"), S("Unid.")},
                      {S("QTD"), S("Qtd.")}});
    pagina->addWidget(dbgItens, 1);
    // Follows the batch under the cursor. An empty list asks for the items of batch 0, so products
    // of an earlier result are not left below.
    dm_.adodtsConsLoteCota.AfterScroll = [this](db::Dataset &d) {
        dm_.AbreItensLoteCotacao(d.IsEmpty() ? 0 : d.FieldByName(S("COD_LOTE_COTA")).AsInteger());
    };
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    // textEdited reacts to the user's typing and not to setText. Each edit searches again, except
    // when the text becomes blank, which keeps the last list.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (!texto.trimmed().isEmpty())
            ui::guarded([this] { Pesquisa(); });
    });

    dm_.AbreFiliaisUsuario(0, filiais_);
    for (filiais_.First(); !filiais_.Eof(); filiais_.Next())
        cbbFilial->addItem(filiais_.FieldByName(S("FILIAL")).AsString(),
                           filiais_.FieldByName(S("COD_DIV")).AsInteger());
    // Adding the first item to an empty combo box selects it, so the selection can only be cleared
    // after the loop.
    cbbFilial->setCurrentIndex(-1);
    // setChecked does not emit clicked, so the filter widgets must be arranged by the explicit
    // call that follows.
    rdbNumero->setChecked(true);
    MostraFiltroLote(1);
}

TfrmConsLoteCota::~TfrmConsLoteCota()
{
    // The module keeps the list (and the choice); only the window's hook goes.
    dm_.adodtsConsLoteCota.AfterScroll = nullptr;
}

// Blocks the caller with a local event loop until the window is hidden or destroyed. Delete on
// close is switched off so that closing merely hides the window and the caller can still use it;
// modality is set before show() because it has no effect on a window already visible.
void TfrmConsLoteCota::ShowModal()
{
    QPointer<TfrmConsLoteCota> janela(this);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
    show();
    QEventLoop laco;
    // The guarded pointer is tested first: if the window is deleted while events run, isVisible()
    // must not be called on it.
    while (janela && isVisible())
        laco.processEvents(QEventLoop::WaitForMoreEvents);
}

// The batch number option is also the fallback when no other button is checked.
int TfrmConsLoteCota::opcao() const
{
    if (rdbPeriodo->isChecked())
        return 2;
    if (rdbFilial->isChecked())
        return 3;
    if (rdbPrioridade->isChecked())
        return 4;
    return 1;
}

void TfrmConsLoteCota::MostraFiltroLote(int opcao)
{
    edtPesquisa->setVisible(opcao == 1);
    ckbPorSemelhanca->setVisible(opcao == 1);
    edtDataInicial->setVisible(opcao == 2);
    edtDataFinal->setVisible(opcao == 2);
    // The date captions are not kept in members, so they are found by type. Any other QLabel
    // placed in the body would also show only with the period option.
    for (QLabel *rotulo : body()->findChildren<QLabel *>())
        rotulo->setVisible(opcao == 2);
    cbbFilial->setVisible(opcao == 3);
    cbbPrioridade->setVisible(opcao == 4);
    // The number option searches while typing and needs no button.
    btnPesquisar->setVisible(opcao != 1);
    // The order of this array follows the option numbers: option 3 gives index 2, the branch
    // combo. qBound keeps an out-of-range number inside the four entries.
    QWidget *primeiro[4] = {edtPesquisa, edtDataInicial, cbbFilial, cbbPrioridade};
    primeiro[qBound(1, opcao, 4) - 1]->setFocus();
}

// Only the chosen criterion is checked. The number option has no requirement, and a refusal puts
// the focus on the combo box that needs a value.
bool TfrmConsLoteCota::ValidaFiltroLote()
{
    switch (opcao()) {
    case 2:
        return ValidaPeriodo(edtDataInicial, edtDataFinal, S("S"));
    case 3:
        if (cbbFilial->currentIndex() < 0) {
            MensagemSistema(S("Informe a filial para pesquisa!"), S("I"));
            cbbFilial->setFocus();
            return false;
        }
        return true;
    case 4:
        if (cbbPrioridade->currentIndex() < 0) {
            MensagemSistema(S("Informe a prioridade para pesquisa!"), S("I"));
            cbbPrioridade->setFocus();
            return false;
        }
        return true;
    default:
        return true;
    }
}

void TfrmConsLoteCota::Pesquisa()
{
    if (!ValidaFiltroLote())
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Must run before the filter is filled, since the buyer code is read from the dataset it
    // leaves open.
    dm_.VerificaComprador(db::currentCompany(), user.userCode);
    FiltroConsultaLote f;
    f.empresa = db::currentCompany();
    // A user who is no active buyer has no batches to pick.
    f.comprador = dm_.adodtsVerifComprador.IsEmpty()
                      ? 0
                      : dm_.adodtsVerifComprador.FieldByName(S("COD_COMPRADOR")).AsInteger();
    f.usuario = user.userCode;
    f.situacao = tag_ == 1 ? 1 : 0;
    // The options run from 1 to 4 and the enumeration from 0, so its values must keep the order of
    // the radio buttons.
    f.opcao = static_cast<OpcaoConsultaLote>(opcao() - 1);
    f.texto = edtPesquisa->text();
    f.semelhanca = ckbPorSemelhanca->isChecked();
    f.inicio = DataDigitada(edtDataInicial->text());
    f.fim = DataDigitada(edtDataFinal->text());
    // All criteria are copied whatever the option, so unselected ones must convert harmlessly: a
    // combo box without selection gives branch 0, and priority index -1 gives 0, while "2 -
    // Urgente" at index 1 gives 2.
    f.filial = cbbFilial->currentData().toInt();
    f.prioridade = cbbPrioridade->currentIndex() + 1;
    QVariantList valores;
    // The call also fills valores with the parameters of the SQL it returns, so the two must be
    // passed on together.
    const QString sql = SqlConsultaLotes(f, valores);
    dm_.SelecionaLotesCotacao(sql, valores);
}

bool TfrmConsLoteCota::eventFilter(QObject *watched, QEvent *event)
{
    // Enter accepts the current row by closing the window. Returning true consumes the key, so
    // neither the edit nor the grid handles it as well; other keys and widgets go to the base
    // form.
    if ((watched == edtPesquisa || watched == dbgLotes) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            close();
            return true;
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

} // namespace tarvo::purchasing
