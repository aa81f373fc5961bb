/*
 * Moves approved purchase orders between two in-memory lists and reopens those gathered in the
 * lower one. A search by buyer, supplier and period fills the upper list; MoveRegistros carries
 * rows up or down; btnReabrirClick collects the lower list's order numbers, has them validated
 * with the reason and password, then reopens them. Both lists are built from the same column
 * table, which is what lets rows be copied field by field. The authoriser shown comes from the
 * signed-in user.
 */
#include "purchasing/ui/frm_reabre_ped_compra.h"

#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "purchasing/aprovacao_pedido_compra.h"
#include "purchasing/reabertura_pedido_compra.h"
#include "purchasing/ui/consultas_compras.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;
using FT = db::FieldType;

// One column of the two lists. tamanho is the text length and stays 0 for the types that are not
// strings; titulo may hold accented UTF-8 text, while nome is plain ASCII.
struct Coluna {
    const char *nome;
    FT tipo;
    int tamanho;
    const char *titulo;
};

// Drives both estrutura and copia, so a column added here is created in both lists and carried
// along on moves. btnPesquisarClick fills fields by name and needs its own line for a new column.
const Coluna kColunas[] = {
    {"PEDIDO", FT::Integer, 0, "Pedido"},
    {"DATA", FT::DateTime, 0, "Data"},
    {"PREV_ENTREGA", FT::DateTime, 0, "Prev.Entrega"},
    {"FORNECEDOR", FT::String, 50, "Fornecedor"},
    {"VR_TOTAL", FT::Float, 0, "Vr.Total"},
    {"OBS", FT::String, 200, "Observação"},
};

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

// The field structure of both datasets is created before setDatasets hands them to the base form,
// whose grids show them.
TfrmReabrePedCompra::TfrmReabrePedCompra(db::Database &db, QWidget *parent)
    : TfrmTempGridToGrid(parent), db_(db), aprovados_(&db, db::Dataset::Kind::Client),
      reabrir_(&db, db::Dataset::Kind::Client)
{
    setObjectName(u"frmReabrePedCompra"_s);
    setWindowTitle(Caption());
    lblGridSup->setText(u"Pedidos disponíveis para reabertura (pedidos aprovados)"_s);
    lblGridInf->setText(u"Pedidos para reabertura"_s);
    aprovados_.setName(u"cdsPedAprovados"_s);
    reabrir_.setName(u"cdsPedReabrir"_s);
    estrutura(aprovados_);
    estrutura(reabrir_);
    spbBaixo->setToolTip(u"Adicionar NF"_s);
    spbCima->setToolTip(u"Retirar NF"_s);
    spbTdsBaixo->setToolTip(u"Inclui Todos"_s);
    spbTdsCima->setToolTip(u"Retira todos"_s);

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(u"Comprador"_s, this), 0, 0);
    cbbComprador = new QComboBox(this);
    cbbComprador->setObjectName(u"cbbComprador"_s);
    cbbComprador->setMinimumContentsLength(20);
    topo->addWidget(cbbComprador, 1, 0);
    topo->addWidget(new QLabel(u"Fornecedor"_s, this), 0, 1);
    dbeNomeFantasia = new QLineEdit(this);
    dbeNomeFantasia->setObjectName(u"dbeNomeFantasia"_s);
    dbeNomeFantasia->setReadOnly(true);
    topo->addWidget(dbeNomeFantasia, 1, 1);
    btnPesqFornec = new QPushButton(u"..."_s, this);
    btnPesqFornec->setObjectName(u"btnPesqFornec"_s);
    btnPesqFornec->setToolTip(u"Pesquisar Alt + P"_s);
    btnPesqFornec->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    btnCancelar = new QPushButton(u"X"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    btnCancelar->setToolTip(u"Limpar Filtro"_s);
    topo->addWidget(btnPesqFornec, 1, 2);
    topo->addWidget(btnCancelar, 1, 3);
    topo->addWidget(new QLabel(u"Autorizador"_s, this), 2, 0);
    dbedtAutorizador = new QLineEdit(this);
    dbedtAutorizador->setObjectName(u"dbedtAutorizador"_s);
    dbedtAutorizador->setReadOnly(true);
    topo->addWidget(dbedtAutorizador, 3, 0);
    topo->addWidget(new QLabel(u"Senha"_s, this), 2, 1);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(u"edtSenha"_s);
    edtSenha->setEchoMode(QLineEdit::Password);
    topo->addWidget(edtSenha, 3, 1);
    topo->addWidget(new QLabel(u"Motivo"_s, this), 4, 0);
    edtMotivo = new QLineEdit(this);
    edtMotivo->setObjectName(u"edtMotivo"_s);
    edtMotivo->setMaxLength(60);
    topo->addWidget(edtMotivo, 5, 0, 1, 2);
    btnReabrir = new QPushButton(u"Reabrir"_s, this);
    btnReabrir->setObjectName(u"btnReabrir"_s);
    topo->addWidget(btnReabrir, 5, 2, 1, 2);
    // Puts the filter area above the lists. This depends on the base form's layout being a
    // QVBoxLayout, because the cast result is used directly.
    qobject_cast<QVBoxLayout *>(layout())->insertLayout(0, topo);

    connect(btnPesqFornec, &QPushButton::clicked, this, [this] { btnPesqFornecClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnReabrir, &QPushButton::clicked, this, [this] { btnReabrirClick(); });
    // Drops whatever connections the action already has to this window, so one trigger runs this
    // form's search and nothing else.
    disconnect(actLocalizar, nullptr, this, nullptr);
    connect(actLocalizar, &QAction::triggered, this, [this] { btnPesquisarClick(); });

    // The company's buyers only.
    const int empresa = db::currentCompany();
    QSqlQuery compradores = db_.exec(u"SELECT COD_COMPRADOR, NOME FROM CC_COMPRADOR "
                                     "WHERE COD_EMP = ? ORDER BY COD_COMPRADOR"_s,
                                     {empresa});
    // Items read as "7-NOME". The number before the first hyphen is what the search parses back,
    // so this format and the parsing in btnPesquisarClick must change together.
    while (compradores.next())
        cbbComprador->addItem(compradores.value(0).toString() + u"-"_s +
                              compradores.value(1).toString().trimmed());
    cbbComprador->setCurrentIndex(cbbComprador->count() > 0 ? 0 : -1);
    // The name is shown for information in a read-only edit; validation and reopening look at the
    // user code again instead of this text.
    dbedtAutorizador->setText(AutorizadorDoUsuario(db_, empresa, usuarioAtual()).nome);
    // Both ends of the period start at the database server's date, so a wrong clock on the
    // workstation does not shift the default search.
    const QString hoje = db_.serverDateTime().date().toString(u"dd/MM/yy"_s);
    mskDtIni->setText(hoje);
    mskDtFim->setText(hoje);
    setDatasets(&aprovados_, &reabrir_);
}

TfrmReabrePedCompra::~TfrmReabrePedCompra() = default;

QString TfrmReabrePedCompra::Caption()
{
    return u":: Reabertura de Pedido de Compra ::"_s;
}

// Fields are added first, then the display format is set, and CreateDataSet comes last to build
// the empty list from them.
void TfrmReabrePedCompra::estrutura(db::Dataset &lista)
{
    for (const Coluna &c : kColunas)
        lista.addField(QLatin1String(c.nome), c.tipo, db::FieldKind::Data, c.tamanho)
            .SetDisplayLabel(QString::fromUtf8(c.titulo));
    lista.FieldByName(u"VR_TOTAL"_s).SetDisplayFormat(u"#,##0.0000000000"_s);
    lista.CreateDataSet();
}

// Appends the current row of de to para. It does not remove the source row; MoveRegistros does
// that.
void TfrmReabrePedCompra::copia(db::Dataset &de, db::Dataset &para)
{
    para.Append();
    for (const Coluna &c : kColunas) {
        const QString nome = QLatin1String(c.nome);
        para.FieldByName(nome).SetValue(de.FieldByName(nome).Value());
    }
    para.Post();
}

// Code and trade name are set together here, so the name displayed always matches the code used as
// a filter. Clearing passes 0 and an empty name.
void TfrmReabrePedCompra::escolheFornecedor(int codigo, const QString &fantasia)
{
    fornecedor_ = codigo;
    dbeNomeFantasia->setText(fantasia);
}

void TfrmReabrePedCompra::btnPesqFornecClick()
{
    if (const auto fornecedor = EscolheFornecedor(db_, this))
        escolheFornecedor(fornecedor->codigo, fornecedor->fantasia);
}

void TfrmReabrePedCompra::btnCancelarClick()
{
    escolheFornecedor(0, QString());
}

void TfrmReabrePedCompra::btnPesquisarClick()
{
    const std::optional<QDate> inicio = lerDataBR(mskDtIni->text());
    const std::optional<QDate> fim = lerDataBR(mskDtFim->text());
    // Both dates must have parsed before the comparison below dereferences them. Equal dates pass
    // and search a single day.
    if (!inicio || !fim) {
        MensagemSistema(u"Informe um período válido!"_s, u"I"_s);
        mskDtIni->setFocus();
        return;
    }
    if (*fim < *inicio) {
        MensagemSistema(u"Data inicial maior que a data final!"_s, u"I"_s);
        mskDtIni->setFocus();
        return;
    }
    // "7-NOME" gives 7; with no buyer in the combo the text is empty and the result is 0.
    const int comprador = cbbComprador->currentText().section(u'-', 0, 0).trimmed().toInt();
    QList<PedidoParaReabertura> pedidos;
    try {
        pedidos = PedidosAprovadosParaReabertura(db_, db::currentCompany(), comprador, fornecedor_,
                                                 *inicio, *fim);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar pedidos aprovados! Msg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    // The upper list is replaced only past this point, so a bad period, a failed query or an empty
    // result leaves the earlier rows on screen.
    if (pedidos.isEmpty()) {
        MensagemSistema(u"Não há pedidos aprovados no período deste comprador e/ou fornecedor!"_s,
                        u"E"_s);
        return;
    }
    // Keeps the grid from following each appended row; EnableControls below must pair with this
    // call.
    aprovados_.DisableControls();
    aprovados_.EmptyDataSet();
    for (const PedidoParaReabertura &p : pedidos) {
        aprovados_.Append();
        aprovados_.FieldByName(u"PEDIDO"_s).SetValue(p.pedido);
        aprovados_.FieldByName(u"DATA"_s).SetValue(p.data);
        // An order without a delivery date has an invalid QDate, stored as a null value so that
        // the cell stays empty.
        aprovados_.FieldByName(u"PREV_ENTREGA"_s)
            .SetValue(p.prevEntrega.isValid() ? QVariant(p.prevEntrega) : QVariant());
        aprovados_.FieldByName(u"FORNECEDOR"_s).SetValue(p.fornecedor);
        aprovados_.FieldByName(u"VR_TOTAL"_s).SetValue(p.total);
        aprovados_.FieldByName(u"OBS"_s).SetValue(p.obs);
        aprovados_.Post();
    }
    aprovados_.First();
    aprovados_.EnableControls();
}

// Direction picks source and target, then the same code serves both ways. An empty source returns
// early, since there would be no current row to copy.
void TfrmReabrePedCompra::MoveRegistros(Movimento movimento)
{
    const bool desce = movimento == Movimento::Baixo || movimento == Movimento::TodosBaixo;
    db::Dataset &de = desce ? aprovados_ : reabrir_;
    db::Dataset &para = desce ? reabrir_ : aprovados_;
    if (de.IsEmpty())
        return;
    // A single move copies before deleting, because Delete takes away the row being read.
    if (movimento == Movimento::Baixo || movimento == Movimento::Cima) {
        copia(de, para);
        de.Delete();
        return;
    }
    // Rows are copied first and the source emptied afterwards; deleting inside the loop would
    // shift the cursor while Next is stepping. With orders 101, 102 and 103 above, moving
    // everything down appends the three in that order and then clears the upper list.
    for (de.First(); !de.Eof(); de.Next())
        copia(de, para);
    de.EmptyDataSet();
    para.First();
}

// Nothing is reopened until ValidaReabertura accepts the user, orders, reason and password. On a
// refusal or an exception the list and both edits are kept, so the user can correct and retry.
void TfrmReabrePedCompra::btnReabrirClick()
{
    const int empresa = db::currentCompany();
    QList<int> pedidos;
    for (reabrir_.First(); !reabrir_.Eof(); reabrir_.Next())
        pedidos << reabrir_.FieldByName(u"PEDIDO"_s).AsInteger();
    QList<int> recusados;
    try {
        const RecusaReabertura recusa = ValidaReabertura(db_, empresa, usuarioAtual(), pedidos,
                                                         edtMotivo->text(), edtSenha->text());
        if (recusa) {
            MensagemSistema(recusa.mensagem, u"I"_s);
            // The refusal names the field at fault, and focus goes there after the message; Nenhum
            // leaves focus where it is.
            switch (recusa.campo) {
            case CampoReabertura::Pesquisar:
                spbPesquisar->setFocus();
                break;
            case CampoReabertura::Motivo:
                edtMotivo->setFocus();
                break;
            case CampoReabertura::Senha:
                edtSenha->setFocus();
                break;
            case CampoReabertura::Nenhum:
                break;
            }
            return;
        }
        // The call returns the orders it did not reopen. If 101 and 102 are sent and 102 comes
        // back, the closing message is built from 102 alone.
        recusados =
            ReabrePedidosAprovados(db_, empresa, usuarioAtual(), pedidos, edtMotivo->text());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    // Reached when the call returned normally, even with refused orders: the reason, the password
    // and the whole lower list are cleared.
    edtMotivo->clear();
    edtSenha->clear();
    reabrir_.EmptyDataSet();
    if (recusados.isEmpty())
        MensagemSistema(u"Pedido(s) reaberto(s) com sucesso!"_s, u"I"_s);
    else
        MensagemSistema(MsgPedidosNaoReabertos(recusados), u"I"_s);
}

} // namespace tarvo::purchasing
