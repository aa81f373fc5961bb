/*
 * Creates and edits the instalments of the order held by the data module. On the first show, an
 * order with a payment term and no instalments gets them from that term; after that the user can
 * create them from the fields at the top or change single rows through the inherited actions. Both
 * ways write to tbpedido_parc, and preparaGrid then attaches the grid to it again. Closing
 * validates the rows against the order and the server's date, and a failure keeps the window open.
 */
#include "sales/ui/frm_pedido_parcelas.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/server_clock.h"
#include "framework/ui/tarvo_application.h"
#include "sales/parcelas_pedido.h"
#include "sales/tdm_venda.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The validator limits typing to digits up to the maximum, but an empty edit is still possible and
// its text is read as it stands. Empty values therefore reach CriaParcelasPedido, which answers
// with a refusal or accepts them. The edit owns the validator.
QLineEdit *criaNumero(QWidget *parent, const char *nome, int maximo)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(text(nome));
    e->setValidator(new QIntValidator(0, maximo, e));
    e->setMaximumWidth(80);
    return e;
}

// The button takes the action's text once, at creation, and its click triggers the action. Button
// and shortcut thus run the same handler; a later change of the action's text does not reach the
// button.
QPushButton *botaoDaAcao(QWidget *parent, QAction *acao, const char *nome)
{
    auto *b = new QPushButton(acao->text(), parent);
    b->setObjectName(text(nome));
    QObject::connect(b, &QPushButton::clicked, acao, &QAction::trigger);
    return b;
}

} // namespace

TfrmPedidoParcelas::TfrmPedidoParcelas(Tdm_venda &dm, QWidget *parent)
    : TfrmTempNewForm(parent), dm_(dm)
{
    setObjectName(text("frmPedidoParcelas"));
    setWindowTitle(Caption());

    auto *layout = new QVBoxLayout(body());
    auto *criacao = new QGroupBox(text("Criação de parcelas"), body());
    auto *grade = new QGridLayout(criacao);
    edtQtdParcelas = criaNumero(criacao, "edtQtdParcelas", 999);
    grade->addWidget(new QLabel(text("Qtd. Parcelas:"), criacao), 0, 0);
    grade->addWidget(edtQtdParcelas, 0, 1);

    rgTipoVencimento = new QButtonGroup(this);
    rgTipoVencimento->setObjectName(text("rgTipoVencimento"));
    const char *tipos[] = {"Intervalo em Dias", "Dia da Semana", "Dia Fixo"};
    const char *nomesTipo[] = {"rbIntervaloDias", "rbDiaSemana", "rbDiaFixo"};
    auto *tiposLayout = new QHBoxLayout;
    // The position in both arrays is also the button's id, which btnCriarParcelasClick passes on
    // as campos.tipo: 0 for the interval, 1 for the weekday, 2 for the fixed day. Reordering the
    // arrays changes what is sent.
    for (int i = 0; i < 3; ++i) {
        auto *rb = new QRadioButton(text(tipos[i]), criacao);
        rb->setObjectName(text(nomesTipo[i]));
        rgTipoVencimento->addButton(rb, i);
        tiposLayout->addWidget(rb);
    }
    // checkedId() gives -1 while nothing is checked; with one button checked from the start, the
    // exclusive group always has a valid type.
    rgTipoVencimento->button(0)->setChecked(true);
    tiposLayout->addStretch(1);
    grade->addWidget(new QLabel(text("Vencimento por:"), criacao), 1, 0);
    grade->addLayout(tiposLayout, 1, 1, 1, 3);

    edtIntervalo = criaNumero(criacao, "edtIntervalo", 9999);
    edtIntervalo->setToolTip(
        text("No vencimento pelo dia da semana o intervalo deve ser múltiplo de 7."));
    grade->addWidget(new QLabel(text("Intervalo (dias):"), criacao), 2, 0);
    grade->addWidget(edtIntervalo, 2, 1);
    cbDiaSemana = new QComboBox(criacao);
    cbDiaSemana->setObjectName(text("cbDiaSemana"));
    // The combo's index goes out as campos.diaSemana, Monday 0 to Friday 4, so the order of the
    // items is part of the contract with CriaParcelasPedido.
    cbDiaSemana->addItems({text("Segunda-Feira"), text("Terça-Feira"), text("Quarta-Feira"),
                           text("Quinta-Feira"), text("Sexta-Feira")});
    grade->addWidget(new QLabel(text("Dia da Semana:"), criacao), 2, 2);
    grade->addWidget(cbDiaSemana, 2, 3);
    edtDiaFixo = criaNumero(criacao, "edtDiaFixo", 99);
    edtDiaFixo->setToolTip(text("Dia fixo 30 ou 31 vence no último dia do mês."));
    grade->addWidget(new QLabel(text("Dia Fixo:"), criacao), 3, 0);
    grade->addWidget(edtDiaFixo, 3, 1);
    auto *dicas = new QLabel(text("Dia fixo 30 ou 31: último dia do mês.\n"
                                  "Dia da semana: intervalo múltiplo de 7."),
                             criacao);
    dicas->setObjectName(text("lblDicas"));
    grade->addWidget(dicas, 3, 2, 1, 2);
    btnCriarParcelas = new QPushButton(text("Criar Parcelas"), criacao);
    btnCriarParcelas->setObjectName(text("btnCriarParcelas"));
    grade->addWidget(btnCriarParcelas, 4, 3);
    grade->setColumnStretch(3, 1);
    layout->addWidget(criacao);

    auto *acoes = new QHBoxLayout;
    acoes->addWidget(botaoDaAcao(body(), actNovo, "btnNovo"));
    acoes->addWidget(botaoDaAcao(body(), actAlterar, "btnAlterar"));
    acoes->addWidget(botaoDaAcao(body(), actSalvar, "btnSalvar"));
    acoes->addWidget(botaoDaAcao(body(), actExcluir, "btnExcluir"));
    acoes->addStretch(1);
    layout->addLayout(acoes);

    grdParcelas = new QTableView(body());
    grdParcelas->setObjectName(text("grdParcelas"));
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdParcelas->horizontalHeader()->setStretchLastSection(true);
    // Starts without a dataset, since the instalments may not be open yet; preparaGrid attaches
    // them.
    model_ = new db::DatasetModel(nullptr, this);
    grdParcelas->setModel(model_);
    layout->addWidget(grdParcelas, 1);
    // A click makes the row the current one, the record that the edit and delete actions then work
    // on.
    connect(grdParcelas, &QTableView::clicked, this, [this](const QModelIndex &index) {
        ui::guarded([this, index] { model_->setCurrentRow(index.row()); });
    });

    connect(btnCriarParcelas, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCriarParcelasClick(); }); });
    // The actions come from the base form; the handlers are connected here and run through
    // guarded(), as the buttons' handlers do.
    connect(actNovo, &QAction::triggered, this,
            [this] { ui::guarded([this] { actNovoExecute(); }); });
    connect(actAlterar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actAlterarExecute(); }); });
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(actExcluir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actExcluirExecute(); }); });
    resize(620, 480);
}

TfrmPedidoParcelas::~TfrmPedidoParcelas()
{
    // The dataset belongs to the data module, while the model goes later with the QObject
    // children, so the tie is cut while both are still whole.
    model_->setDataset(nullptr);
}

QString TfrmPedidoParcelas::Caption()
{
    return text(":: Parcelas - Pedido ::");
}

// Shows the instalment number and the due date and hides the other fields. The model is detached
// while the field settings change and attached afterwards, so it takes up the dataset in its final
// shape. Run it again after anything that may have rebuilt tbpedido_parc; with a closed dataset it
// skips the fields and just attaches.
void TfrmPedidoParcelas::preparaGrid()
{
    db::Dataset &parc = dm_.tbpedido_parc;
    model_->setDataset(nullptr);
    if (parc.Active()) {
        for (int i = 0; i < parc.FieldCount(); ++i) {
            db::Field &f = parc.Fields(i);
            // Upper case makes the comparison independent of how the dataset spells its field
            // names.
            const QString nome = f.FieldName().toUpper();
            f.SetVisible(nome == QLatin1String("PARCELA") || nome == QLatin1String("DT_VENCTO"));
        }
        parc.FieldByName(text("PARCELA")).SetDisplayLabel(text("Parcela"));
        db::Field &vencto = parc.FieldByName(text("DT_VENCTO"));
        vencto.SetDisplayLabel(text("Vencimento"));
        vencto.SetDisplayFormat(text("dd/mm/yyyy"));
    }
    model_->setDataset(&parc);
    grdParcelas->setColumnWidth(0, 90);
}

void TfrmPedidoParcelas::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // A window can be shown more than once, and the instalments are proposed at the first show
    // alone. The flag is set before the work, so a failed attempt is not repeated by a later show.
    if (mostrado_)
        return;
    mostrado_ = true;
    ui::guarded([this] {
        db::Dataset &pedido = dm_.tbPedido;
        db::Dataset &parc = dm_.tbpedido_parc;
        const int condicao = pedido.FieldByName(text("COD_PAGTO")).AsInteger();
        // Existing instalments win over the payment term. With COD_PAGTO 5 and no rows they are
        // generated and their number fills the quantity edit; with COD_PAGTO 5 and three rows the
        // rows stay and the edit remains empty. A COD_PAGTO of 0 generates nothing.
        if (condicao > 0 && (!parc.Active() || parc.IsEmpty())) {
            const int parcelas = GeraParcelasCondicaoPagamento(
                dm_.Connection(), parc, pedido.FieldByName(text("COD_EMP")).AsInteger(), condicao,
                pedido.FieldByName(text("DT_ENTREGA")).AsDateTime().date());
            edtQtdParcelas->setText(QString::number(parcelas));
        }
        preparaGrid();
    });
}

// Hands the fields over as typed, together with the delivery date without its time, and leaves
// their checking to CriaParcelasPedido. Returns true once the instalments are created, false after
// a refusal has been shown.
bool TfrmPedidoParcelas::btnCriarParcelasClick()
{
    CamposParcelas campos;
    campos.quantidade = edtQtdParcelas->text();
    campos.tipo = rgTipoVencimento->checkedId();
    campos.intervalo = edtIntervalo->text();
    campos.diaFixo = edtDiaFixo->text();
    campos.diaSemana = cbDiaSemana->currentIndex();
    const RecusaParcelas recusa =
        CriaParcelasPedido(dm_.Connection(), dm_.tbpedido_parc, campos,
                           dm_.tbPedido.FieldByName(text("DT_ENTREGA")).AsDateTime().date());
    // Comes before the refusal is looked at, so the grid is attached again on both paths.
    preparaGrid();
    if (!recusa)
        return true;
    MensagemSistema(recusa.mensagem, text("I"));
    // The refusal names the field at fault and the focus goes there; any value other than
    // Quantidade or DiaFixo leads to the interval edit.
    QLineEdit *campo = recusa.campo == RecusaParcelas::Quantidade ? edtQtdParcelas
                       : recusa.campo == RecusaParcelas::DiaFixo  ? edtDiaFixo
                                                                  : edtIntervalo;
    campo->setFocus();
    return false;
}

void TfrmPedidoParcelas::actNovoExecute()
{
    db::Dataset &parc = dm_.tbpedido_parc;
    // Without a payment term the dataset may never have been opened, and then there is nothing to
    // append to.
    if (!parc.Active())
        return;
    parc.CheckBrowseMode();
    const int proxima = parc.IsEmpty() ? 1 : parc.RecordCount() + 1;
    // The new row stays pending with its number filled in; actSalvarExecute posts it.
    parc.Append();
    parc.FieldByName(text("PARCELA")).SetValue(proxima);
    grdParcelas->setFocus();
}

void TfrmPedidoParcelas::actAlterarExecute()
{
    db::Dataset &parc = dm_.tbpedido_parc;
    // Editing starts from browse state alone, so a row already being inserted or edited is left as
    // it is.
    if (parc.Active() && !parc.IsEmpty() && parc.State() == db::DatasetState::Browse)
        parc.Edit();
}

void TfrmPedidoParcelas::actSalvarExecute()
{
    db::Dataset &parc = dm_.tbpedido_parc;
    // In browse state there is nothing pending and saving does nothing.
    if (parc.Active() && parc.State() != db::DatasetState::Browse)
        parc.Post();
}

void TfrmPedidoParcelas::actExcluirExecute()
{
    db::Dataset &parc = dm_.tbpedido_parc;
    // Deletes the current row at once, without asking; a closed or empty dataset is ignored.
    if (parc.Active() && !parc.IsEmpty())
        parc.Delete();
}

void TfrmPedidoParcelas::closeEvent(QCloseEvent *event)
{
    // Leaving the grid ends a cell being edited.
    btnCriarParcelas->setFocus();
    bool valido = false;
    ui::guarded([this, &valido] {
        // The date comes from the database server, so a wrong clock on the workstation does not
        // affect the check. An empty text means the instalments are valid.
        const QString falha = ValidaParcelasPedido(dm_.tbpedido_parc, dm_.tbPedido,
                                                   db::DataServidor(dm_.Connection()).date());
        if (!falha.isEmpty()) {
            MensagemSistema(falha, text("I"));
            // Leaves the lambda, not closeEvent, with valido still false. A failed server call
            // ends the same way, and the block below then refuses the close.
            return;
        }
        valido = true;
    });
    if (!valido) {
        event->ignore();
        return;
    }
    TfrmTempNewForm::closeEvent(event);
}

} // namespace tarvo::sales
