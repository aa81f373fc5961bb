/*
 * Lets the user pick one purchase order, see its header and items, and cancel it. The number edit
 * and the picker both end in CarregaPedido, which fills pedido_ and the item dataset and has
 * mostraPedido copy the header into the read-only edits. actCancelarExecute loads the order again,
 * gathers user, time and reason in dados_, checks them, asks for confirmation and only then calls
 * CancelaPedido. Both dialogs are reached through std::function members, so either can be replaced
 * without touching this flow.
 */
#include "purchasing/ui/frm_cancela_ped_compra.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "purchasing/aprovacao_pedido_compra.h"
#include "purchasing/pedido_compra_regras.h"
#include "purchasing/ui/frm_cons_ped_compras.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

QLineEdit *somenteLeitura(QWidget *parent, const QString &nome)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(nome);
    edit->setReadOnly(true);
    return edit;
}

// The item columns shown, with their titles; the others hidden.
void rotulaItens(db::Dataset &d)
{
    static const QList<QPair<const char *, const char *>> titulos{{"ITEM", "Item"},
                                                                  {"COD_PROD_EXIB", "Código"},
                                                                  {"DESCRICAO", "Descrição"},
                                                                  {"UNID", "Unidade"},
                                                                  {"QTD", "Qtde"},
                                                                  {"VR_UNIT", "Valor Unit."},
                                                                  {"VR_TOTAL", "Valor Total"},
                                                                  {"DESCR_SITUACAO", "Situação"},
                                                                  {"QTD_BONIF", "Qtde. Bonif."}};
    // Hiding everything first keeps a column that is not in titulos out of the grid, even one
    // added to the item query later.
    for (int i = 0; i < d.FieldCount(); ++i)
        d.Fields(i).SetVisible(false);
    // A column the query does not return gives a null field and its title is skipped. With QTD
    // present, for instance, the grid shows it as "Qtde".
    for (const auto &[nome, titulo] : titulos)
        if (db::Field *f = d.FindField(QLatin1String(nome))) {
            f->SetDisplayLabel(QString::fromUtf8(titulo));
            f->SetVisible(true);
        }
}

} // namespace

TfrmCancelaPedCompra::TfrmCancelaPedCompra(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), pedido_(db), dm_(db), consulta_(db)
{
    setObjectName(u"frmCancelaPedCompra"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(body());
    auto *topo = new QFormLayout;
    auto *numero = new QHBoxLayout;
    edtCodPed = new QLineEdit(body());
    edtCodPed->setObjectName(u"edtCodPed"_s);
    // The pattern also accepts an empty text. QLineEdit emits returnPressed only for acceptable
    // input, so the search started by Enter on an empty edit depends on this.
    edtCodPed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtCodPed));
    btnPesquisar = new QToolButton(body());
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setText(u"..."_s);
    btnPesquisar->setToolTip(u"Pesquisar pedido de compra"_s);
    numero->addWidget(edtCodPed);
    numero->addWidget(btnPesquisar);
    topo->addRow(u"Pedido"_s, numero);
    edtFornecedor = somenteLeitura(body(), u"edtFornecedor"_s);
    edtComprador = somenteLeitura(body(), u"edtComprador"_s);
    edtAutorizador = somenteLeitura(body(), u"edtAutorizador"_s);
    edtDtHoraAut = somenteLeitura(body(), u"edtDtHoraAut"_s);
    edtSituacao = somenteLeitura(body(), u"edtSituacao"_s);
    topo->addRow(u"Fornecedor"_s, edtFornecedor);
    topo->addRow(u"Comprador"_s, edtComprador);
    topo->addRow(u"Autorizador"_s, edtAutorizador);
    topo->addRow(u"Dt.Hora Autoriz."_s, edtDtHoraAut);
    topo->addRow(u"Situação"_s, edtSituacao);
    layout->addLayout(topo);

    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *pagItens = new QWidget(pgcPrincipal);
    auto *grbProdutos = new QGroupBox(u"Produtos"_s, pagItens);
    auto *li = new QVBoxLayout(grbProdutos);
    dbgItens = new QTableView(grbProdutos);
    dbgItens->setObjectName(u"dbgItens"_s);
    dbgItens->setModel(new db::DatasetModel(&dm_.adodtsPed_Compra_Item, this));
    li->addWidget(dbgItens);
    (new QVBoxLayout(pagItens))->addWidget(grbProdutos);
    pgcPrincipal->addTab(pagItens, u"&Itens"_s);
    auto *pagCancel = new QWidget(pgcPrincipal);
    auto *grbCancel = new QGroupBox(u"Descrição do Cancelamento"_s, pagCancel);
    auto *lc = new QFormLayout(grbCancel);
    edtUsuarioCancel = somenteLeitura(grbCancel, u"edtUsuarioCancel"_s);
    edtDataHoraCancel = somenteLeitura(grbCancel, u"edtDataHoraCancel"_s);
    edtMotivoCancel = somenteLeitura(grbCancel, u"edtMotivoCancel"_s);
    lc->addRow(u"Usuário"_s, edtUsuarioCancel);
    lc->addRow(u"Data/Hora"_s, edtDataHoraCancel);
    lc->addRow(u"Motivo"_s, edtMotivoCancel);
    (new QVBoxLayout(pagCancel))->addWidget(grbCancel);
    pgcPrincipal->addTab(pagCancel, u"Inf. Cancela&mento Pedido"_s);
    layout->addWidget(pgcPrincipal, 1);

    actCancelar->setText(u"&Cancelar"_s);
    tlbButton->insertAction(actAjuda, actCancelar);
    actCancelar->setVisible(true);
    actCancelar->setEnabled(true);
    connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
    connect(btnPesquisar, &QToolButton::clicked, this, [this] { actPesquisarExecute(); });
    // Leaving the number loads it; the search of an empty number waits for Enter, so that focus
    // moving away from an empty edit (or the window closing) opens no picker.
    connect(edtCodPed, &QLineEdit::editingFinished, this, [this] {
        if (!edtCodPed->text().trimmed().isEmpty())
            edtCodPedExit();
    });
    connect(edtCodPed, &QLineEdit::returnPressed, this, [this] {
        if (edtCodPed->text().trimmed().isEmpty())
            edtCodPedExit();
    });

    // Must be assigned before the AbreItens call below, since the titles are applied on opening.
    // The handler stays in place, so each order loaded later gets the same columns.
    dm_.adodtsPed_Compra_Item.AfterOpen = [](db::Dataset &d) { rotulaItens(d); };
    // Opened on no order: the grid shows its titles before the first order is loaded.
    dm_.AbreItens(QVariant());
    // The answers are read after exec() however the dialog was closed. ValidaDadosCancelamento
    // then decides from their contents alone, so a replacement for this function has to return
    // empty fields for anything not answered.
    pedeDadosCancelamento = [this] {
        sales::TfrmPedidoCancelUsuar dialogo(db::currentNickname(), this);
        dialogo.exec();
        return dialogo.Dados();
    };
    mostraConsulta = [](QDialog &consulta) { consulta.exec(); };
}

// The edit is a child widget, deleted by the base destructor after pedido_, dm_ and consulta_ are
// gone. A handler still connected then would run CarregaPedido on destroyed members, so the
// connections are cut while the object is whole.
TfrmCancelaPedCompra::~TfrmCancelaPedCompra()
{
    // The number edit loses the focus while the window goes: nothing is loaded then.
    edtCodPed->disconnect(this);
}

QString TfrmCancelaPedCompra::Caption()
{
    return u":: Cancela Pedido de Compra ::"_s;
}

// Returns whether the order exists, and leaves pedido_, the items and the edits in step in both
// cases. actCancelarExecute relies on the result to stop before it reads any field.
bool TfrmCancelaPedCompra::CarregaPedido(int empresa, int numero)
{
    pedido_.Close();
    // Supplier and buyer are inner joins, so an order without either row counts as not found. TCPG
    // is a left join, so an order with no matching row there still loads. The parameters follow
    // the order of the question marks: company, then number.
    pedido_.setSql(u"SELECT P.COD_EMP, P.COD_PED, P.SITUACAO, P.GERADO_XML, P.AUTORIZADOR, "
                   "P.DT_HORA_AUT, P.USUARIO_CANCEL, P.DATA_HORA_CANCEL, P.MOTIVO_CANCEL, "
                   "F.FANTASIA, F.VENDEDOR AS VEND_FORN, C.NOME, G.DESCRICAO AS DESCR_CPG "
                   "FROM CC_PEDIDO P "
                   "JOIN TFORNECEDOR F ON F.COD_EMP = P.COD_EMP AND F.COD_FORN = P.COD_FORN "
                   "JOIN CC_COMPRADOR C ON C.COD_EMP = P.COD_EMP "
                   "AND C.COD_COMPRADOR = P.COD_COMPRADOR "
                   "LEFT JOIN TCPG G ON G.COD_EMP = P.COD_EMP AND G.COD_PAGTO = P.COD_CPG "
                   "WHERE P.COD_EMP = ? AND P.COD_PED = ?"_s);
    pedido_.setParams({empresa, numero});
    pedido_.Open();
    if (pedido_.IsEmpty()) {
        // The null number empties the item grid but keeps its titles. Items and edits are cleared
        // before the message appears, so the previous order is not left on screen under a "not
        // found" notice.
        dm_.AbreItens(QVariant());
        mostraPedido();
        MensagemSistema(u"Pedido de compra não encontrado."_s, u"I"_s);
        edtCodPed->setFocus();
        return false;
    }
    dm_.AbreItens(numero);
    mostraPedido();
    return true;
}

// Copies the current pedido_ row into the edits. With the dataset closed or empty, tem is false
// and each edit is set to an empty text, so no value of an earlier order remains.
void TfrmCancelaPedCompra::mostraPedido()
{
    const bool tem = pedido_.Active() && !pedido_.IsEmpty();
    const auto texto = [&](const char *campo) {
        return tem ? pedido_.FieldByName(QLatin1String(campo)).AsString().trimmed() : QString();
    };
    // A null or invalid time becomes an empty text. An order not yet cancelled, with no
    // DATA_HORA_CANCEL, therefore shows a blank edit.
    const auto dataHora = [&](const char *campo) {
        const QDateTime v =
            tem ? pedido_.FieldByName(QLatin1String(campo)).AsDateTime() : QDateTime();
        return v.isValid() ? v.toString(u"dd/MM/yyyy HH:mm:ss"_s) : QString();
    };
    edtFornecedor->setText(texto("FANTASIA"));
    edtComprador->setText(texto("NOME"));
    edtAutorizador->setText(texto("AUTORIZADOR"));
    edtDtHoraAut->setText(dataHora("DT_HORA_AUT"));
    edtSituacao->setText(tem ? DescricaoSituacaoPedido(texto("SITUACAO"), texto("GERADO_XML"))
                             : QString());
    edtUsuarioCancel->setText(texto("USUARIO_CANCEL"));
    edtDataHoraCancel->setText(dataHora("DATA_HORA_CANCEL"));
    edtMotivoCancel->setText(texto("MOTIVO_CANCEL"));
}

// An empty number opens the picker and any other is loaded. Digits too large for an int make toInt
// return 0, so the query then looks for order 0.
void TfrmCancelaPedCompra::edtCodPedExit()
{
    if (edtCodPed->text().trimmed().isEmpty())
        actPesquisarExecute();
    else
        CarregaPedido(db::currentCompany(), edtCodPed->text().toInt());
}

// Runs the picker over consulta_ and takes the number from the row it leaves current. If the
// picker leaves no row, the number already typed stays and is loaded again; with none typed, the
// focus returns to the edit.
void TfrmCancelaPedCompra::actPesquisarExecute()
{
    {
        // The inner block destroys the picker, which works on consulta_, before that dataset is
        // closed below. The number is copied out while the dataset is still open.
        TfrmConsPedCompras consulta(db_, consulta_, this);
        consulta.MostraCancelados = u"S"_s;
        consulta.MostraFinalizados = u"S"_s;
        mostraConsulta(consulta);
        if (consulta_.Active() && !consulta_.IsEmpty())
            edtCodPed->setText(consulta_.FieldByName(u"COD_PED"_s).AsString());
    }
    consulta_.Close();
    if (edtCodPed->text().trimmed().isEmpty())
        edtCodPed->setFocus();
    else
        CarregaPedido(db::currentCompany(), edtCodPed->text().toInt());
}

bool TfrmCancelaPedCompra::InformaDadosCancelamento()
{
    // Cleared before asking, so that an exception from the dialog cannot leave the answers given
    // for an earlier order in dados_.
    dados_ = {};
    dados_ = pedeDadosCancelamento();
    return true;
}

// User and time are required outright. A missing reason may be supplied on the spot, but declining
// to do so refuses the cancellation, so true means that all three are filled in.
bool TfrmCancelaPedCompra::ValidaDadosCancelamento()
{
    if (dados_.usuario.trimmed().isEmpty()) {
        MensagemSistema(u"Usuário de cancelamento deve ser informado"_s, u"I"_s);
        return false;
    }
    if (dados_.dataHora.trimmed().isEmpty()) {
        MensagemSistema(u"Data de cancelamento deve ser informado"_s, u"I"_s);
        return false;
    }
    if (dados_.motivo.trimmed().isEmpty()) {
        if (!ConfirmacaoSistema(u"Motivo de cancelamento não informado. Deseja informá-lo agora?"_s,
                                u"N"_s))
            return false;
        // The dialog replaces all the answers, not just the reason, so the checks start again from
        // the user. The recursion ends when everything is filled in, a required field is missing
        // or the user declines.
        InformaDadosCancelamento();
        return ValidaDadosCancelamento();
    }
    return true;
}

void TfrmCancelaPedCompra::actCancelarExecute()
{
    if (edtCodPed->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o código do pedido de compra a ser cancelado."_s, u"I"_s);
        edtCodPed->setFocus();
        return;
    }
    const int empresa = db::currentCompany();
    const int numero = edtCodPed->text().toInt();
    // Loading again tests the status now stored, which may differ from the one shown when the
    // number was entered.
    if (!CarregaPedido(empresa, numero))
        return;
    if (pedido_.FieldByName(u"SITUACAO"_s).AsString().trimmed() == u"C"_s) {
        MensagemSistema(u"Pedido de compra já cancelado!"_s, u"I"_s);
        edtCodPed->setFocus();
        return;
    }
    InformaDadosCancelamento();
    if (!ValidaDadosCancelamento())
        return;
    if (ConfirmacaoSistema(u"Cancelar o pedido de compra ?"_s, u"N"_s)) {
        try {
            // The dialog's text has to match this pattern exactly; QDateTime::fromString gives an
            // invalid value for any other form.
            const QDateTime quando =
                QDateTime::fromString(dados_.dataHora, u"yyyy-MM-dd HH:mm:ss"_s);
            // A false result gets the same message as the earlier status check: the order may have
            // been cancelled elsewhere while the dialogs were open.
            if (!CancelaPedido(db_, empresa, numero, dados_.usuario, quando, dados_.motivo))
                MensagemSistema(u"Pedido de compra já cancelado!"_s, u"I"_s);
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), u"E"_s);
        }
    }
    // Runs after success, refusal, error or a "no" to the confirmation, so the window shows what
    // the database holds and not what was attempted.
    CarregaPedido(empresa, numero);
}

} // namespace tarvo::purchasing
