/*
 * Moves purchase orders between two in-memory lists, those open and those picked for approval, and
 * approves the picked ones after a password check. A search fills the upper list from the
 * database; MoveRegistros() then shifts rows with copia(), which keeps an order in one list at a
 * time. Downward moves are held to the approval limit in aut_, loaded once in the constructor.
 * Nothing is written to the database until actAprovarExecute() hands the picked order numbers to
 * AprovaPedidos(). Both lists are built from kColunas, whose order the search's SELECT must
 * follow.
 */
#include "purchasing/ui/frm_aut_ped_compra.h"

#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/period_validation.h"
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

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;
using FT = db::FieldType;

// Describes one field of the lists. The array built from it drives the field creation, the copy
// between lists and the loading of query rows, so a new column needs an entry there and one at the
// same position in the SELECT.
struct Coluna {
    const char *nome;
    FT tipo;
    // Used for the text fields; the other types pass 0.
    int tamanho;
    // A null title hides the field from the grid, but it is still loaded and copied along with the
    // row.
    const char *titulo; // shown when given
};

// The sixteen fields of both lists, in the order a move copies them.
const Coluna kColunas[] = {
    {"COD_PED", FT::Integer, 0, "Pedido"},
    {"DATA", FT::DateTime, 0, "Data"},
    {"PREV_ENTREGA", FT::DateTime, 0, "Prev.Entrega"},
    {"FANTASIA", FT::String, 40, "Fornecedor"},
    {"VALOR", FT::Float, 0, "Valor Total"},
    {"OBS", FT::String, 120, "Observação"},
    {"COD_EMP", FT::Integer, 0, nullptr},
    {"COD_FORN", FT::Integer, 0, nullptr},
    {"COD_COMPRADOR", FT::Integer, 0, nullptr},
    {"COD_CPG", FT::Integer, 0, nullptr},
    {"COD_DIV", FT::Integer, 0, nullptr},
    {"SITUACAO", FT::String, 1, nullptr},
    {"FLAG", FT::String, 1, nullptr},
    {"VENDEDOR", FT::String, 30, nullptr},
    {"AUTORIZADOR", FT::String, 60, nullptr},
    {"DT_HORA_AUT", FT::DateTime, 0, nullptr},
};

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

TfrmAutPed_Compra::TfrmAutPed_Compra(db::Database &db, QWidget *parent)
    : TfrmTempGridToGrid(parent), db_(db), disponiveis_(&db, db::Dataset::Kind::Client),
      aprovacao_(&db, db::Dataset::Kind::Client)
{
    setObjectName(u"frmAutPed_Compra"_s);
    setWindowTitle(Caption());
    lblGridSup->setText(u"Pedidos Disponíveis para Aprovação"_s);
    lblGridInf->setText(u"Pedidos para Aprovação"_s);
    disponiveis_.setName(u"cds_PedDisponiveis"_s);
    aprovacao_.setName(u"cds_PedAprovacao"_s);
    // Both lists get the same structure, which lets copia() find every field by name on either
    // side.
    estrutura(disponiveis_);
    estrutura(aprovacao_);

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(u"Comprador"_s, this), 0, 0);
    cbbComprador = new QComboBox(this);
    cbbComprador->setObjectName(u"cbbComprador"_s);
    topo->addWidget(cbbComprador, 1, 0);
    topo->addWidget(new QLabel(u"Fornecedor"_s, this), 0, 1);
    edtFornecedor = new QLineEdit(this);
    edtFornecedor->setObjectName(u"edtFornecedor"_s);
    edtFornecedor->setReadOnly(true);
    topo->addWidget(edtFornecedor, 1, 1);
    btnPesqFornec = new QPushButton(u"..."_s, this);
    btnPesqFornec->setObjectName(u"btnPesqFornec"_s);
    btnPesqFornec->setToolTip(u"Pesquisar Fornecedor"_s);
    btnCancProd = new QPushButton(u"X"_s, this);
    btnCancProd->setObjectName(u"btnCancProd"_s);
    topo->addWidget(btnPesqFornec, 1, 2);
    topo->addWidget(btnCancProd, 1, 3);
    topo->addWidget(new QLabel(u"Autorizador"_s, this), 0, 4);
    lblAutorizador = new QLabel(this);
    lblAutorizador->setObjectName(u"lblAutorizador"_s);
    topo->addWidget(lblAutorizador, 1, 4);
    topo->addWidget(new QLabel(u"Senha"_s, this), 0, 5);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(u"edtSenha"_s);
    edtSenha->setEchoMode(QLineEdit::Password);
    // Turns the password to capitals while it is typed. textEdited is emitted for user input only,
    // so the setText() inside doesn't call this again. setText() moves the cursor to the end,
    // hence the saved position: typing "b" between "A" and "C" leaves the cursor after the new
    // "B", at 2.
    connect(edtSenha, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const int cursor = edtSenha->cursorPosition();
        edtSenha->setText(texto.toUpper());
        edtSenha->setCursorPosition(cursor);
    });
    topo->addWidget(edtSenha, 1, 5);
    // Relies on the base form's layout being a QVBoxLayout, as the cast would give null for
    // another kind. Index 0 puts the search fields above everything else.
    qobject_cast<QVBoxLayout *>(layout())->insertLayout(0, topo);

    actAprovar = new QAction(u"&Aprovar"_s, this);
    actAprovar->setObjectName(u"actAprovar"_s);
    actAprovar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    tlbButton->insertAction(actAjuda, actAprovar);
    connect(actAprovar, &QAction::triggered, this, [this] { actAprovarExecute(); });
    connect(btnPesqFornec, &QPushButton::clicked, this, [this] { btnPesqFornecClick(); });
    connect(btnCancProd, &QPushButton::clicked, this, [this] { btnCancProdClick(); });
    // Drops the connections from this action to the form before making the new one. With an
    // earlier one still in place, a single click would run two handlers.
    disconnect(actLocalizar, nullptr, this, nullptr);
    connect(actLocalizar, &QAction::triggered, this, [this] { actPesquisarExecute(); });

    const int empresa = db::currentCompany();
    QSqlQuery compradores = db_.exec(u"SELECT COD_COMPRADOR, NOME FROM CC_COMPRADOR "
                                     "WHERE COD_EMP = ? ORDER BY COD_COMPRADOR"_s,
                                     {empresa});
    // The blank first item means no buyer is preselected, and actPesquisarExecute() refuses to
    // search while it is current.
    cbbComprador->addItem(QString());
    // Items have the form "7-Maria"; the search takes the code back from the part before the first
    // hyphen, so the code must stay in front.
    while (compradores.next())
        cbbComprador->addItem(compradores.value(0).toString() + u"-"_s +
                              compradores.value(1).toString().trimmed());
    // The authorizer is read once for the user logged in when the form opens. Its limit rules the
    // downward moves and the same record goes to AprovaPedidos().
    aut_ = AutorizadorDoUsuario(db_, empresa, usuarioAtual());
    lblAutorizador->setText(aut_.nome);
    setDatasets(&disponiveis_, &aprovacao_);
}

TfrmAutPed_Compra::~TfrmAutPed_Compra() = default;

QString TfrmAutPed_Compra::Caption()
{
    return u":: Autorização Eletrônica de Pedidos de Compras ::"_s;
}

// Adds the fields of kColunas to an empty list and then creates it in memory. Field positions
// follow the array, which the search relies on when it fills rows by index.
void TfrmAutPed_Compra::estrutura(db::Dataset &lista)
{
    for (const Coluna &c : kColunas) {
        db::Field &f =
            lista.addField(QLatin1String(c.nome), c.tipo, db::FieldKind::Data, c.tamanho);
        if (c.titulo)
            f.SetDisplayLabel(QString::fromUtf8(c.titulo));
        else
            f.SetVisible(false);
    }
    lista.FieldByName(u"VALOR"_s).SetDisplayFormat(u"#,##0.00"_s);
    lista.CreateDataSet();
}

// Moves the current row of one list to the end of the other. The row is deleted last, because its
// fields are the source of the values until the copy is posted.
void TfrmAutPed_Compra::copia(db::Dataset &de, db::Dataset &para)
{
    para.Append();
    for (const Coluna &c : kColunas) {
        const QString nome = QLatin1String(c.nome);
        para.FieldByName(nome).SetValue(de.FieldByName(nome).Value());
    }
    para.Post();
    de.Delete();
}

// Keeps the supplier's code for the search and shows the name. Code 0 stands for no supplier
// filter, which is what btnCancProdClick() sets.
void TfrmAutPed_Compra::escolheFornecedor(int codigo, const QString &fantasia)
{
    fornecedor_ = codigo;
    edtFornecedor->setText(fantasia);
}

void TfrmAutPed_Compra::btnPesqFornecClick()
{
    // When no supplier is chosen the previous filter stays.
    if (const auto fornecedor = EscolheFornecedor(db_, this))
        escolheFornecedor(fornecedor->codigo, fornecedor->fantasia);
}

void TfrmAutPed_Compra::btnCancProdClick()
{
    escolheFornecedor(0, QString());
}

// Rebuilds the upper list with the buyer's open orders and empties the lower one. A buyer is
// required, while supplier and period narrow the result only when given.
void TfrmAutPed_Compra::actPesquisarExecute()
{
    const QString item = cbbComprador->currentText();
    if (item.trimmed().isEmpty()) {
        MensagemSistema(u"Comprador(a) deve ser selecionado(a)!"_s, u"I"_s);
        cbbComprador->setFocus();
        return;
    }
    if (!ValidaPeriodo(mskDtIni, mskDtFim, u"N"_s))
        return;
    QString sql = u"SELECT P.COD_PED, P.DATA, P.PREV_ENTREGA, F.FANTASIA, P.VALOR, P.OBS, "
                  "P.COD_EMP, P.COD_FORN, P.COD_COMPRADOR, P.COD_CPG, P.COD_DIV, P.SITUACAO, "
                  "P.FLAG, P.VENDEDOR, P.AUTORIZADOR, P.DT_HORA_AUT FROM CC_PEDIDO P "
                  "JOIN TFORNECEDOR F ON F.COD_EMP = P.COD_EMP AND F.COD_FORN = P.COD_FORN "
                  "WHERE P.SITUACAO = 'A' AND P.COD_EMP = ? AND P.COD_COMPRADOR = ?"_s;
    // The values are bound by position, so each condition appended below must add its values in
    // the same order.
    QVariantList valores{db::currentCompany(), item.section(u'-', 0, 0).trimmed().toInt()};
    if (fornecedor_ != 0) {
        sql += u" AND P.COD_FORN = ?"_s;
        valores << fornecedor_;
    }
    const std::optional<QDate> inicio = lerDataBR(mskDtIni->text());
    const std::optional<QDate> fim = lerDataBR(mskDtFim->text());
    // The period applies only when both dates can be read; with just one of them, the search isn't
    // limited by date. For 01/03 to 31/03 the bounds are 01/03 00:00, included, and 01/04 00:00,
    // excluded.
    if (inicio && fim) {
        // Up to the next day's start: the last minute of the final day is in the period.
        sql += u" AND P.DATA >= ? AND P.DATA < ?"_s;
        valores << QDateTime(*inicio, QTime(0, 0)) << QDateTime(fim->addDays(1), QTime(0, 0));
    }
    // Sorted here by date and order: asked of the engine, SQLite without statistics walks the
    // company's years of orders by date rather than look up the open ones.
    QSqlQuery q = db_.exec(sql, valores);
    std::vector<QVariantList> linhas;
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < int(std::size(kColunas)); ++i)
            linha << q.value(i);
        linhas.push_back(std::move(linha));
    }
    // Orders without a valid date come first, then the earlier dates, and equal dates go by order
    // number. Order 12 with no date precedes order 5 dated 01/03, while orders 5 and 12 with the
    // same date and time stay in that sequence.
    std::sort(linhas.begin(), linhas.end(), [](const QVariantList &a, const QVariantList &b) {
        const QDateTime da = db::toDateTime(a.at(1)), dbb = db::toDateTime(b.at(1));
        if (da != dbb)
            return !da.isValid() || (dbb.isValid() && da < dbb);
        return a.at(0).toInt() < b.at(0).toInt();
    });
    // The grid is detached while the rows are loaded, so it isn't refreshed for each one;
    // EnableControls() has to follow to bring it back.
    disponiveis_.DisableControls();
    disponiveis_.EmptyDataSet();
    for (const QVariantList &linha : linhas) {
        disponiveis_.Append();
        // Column i of the query goes into field i of the list, with no names compared.
        for (int i = 0; i < int(std::size(kColunas)); ++i)
            disponiveis_.Fields(i).SetValue(linha.at(i));
        disponiveis_.Post();
    }
    disponiveis_.First();
    disponiveis_.EnableControls();
    // Picked orders not yet approved are still open and may come back in the search, so keeping
    // the lower list could show the same order in both.
    aprovacao_.EmptyDataSet();
}

// Moves the current order down if its value is within the authorizer's limit. On refusal it shows
// the message and returns false, which also ends the move of all rows.
bool TfrmAutPed_Compra::moveUmParaBaixo()
{
    if (!DentroDaAlcada(disponiveis_.FieldByName(u"VALOR"_s).AsFloat(), aut_.alcada)) {
        MensagemSistema(u"Valor do pedido de compra excede a alçada de aprovação permitida !"_s,
                        u"I"_s);
        return false;
    }
    copia(disponiveis_, aprovacao_);
    return true;
}

void TfrmAutPed_Compra::MoveRegistros(Movimento movimento)
{
    switch (movimento) {
    case Movimento::Baixo:
        moveUmParaBaixo();
        break;
    case Movimento::TodosBaixo:
        if (!ConfirmacaoSistema(u"Tem certeza que deseja alterar todos os pedidos para Pedidos "
                                "para Aprovação ?"_s,
                                u"N"_s))
            return;
        disponiveis_.First();
        // Each successful move deletes the first row, so going back to the first one reaches the
        // next order. The loop stops at the first refusal: if the third of four orders is over the
        // limit, two are moved and the third and fourth stay, even if the fourth would be
        // accepted.
        while (!disponiveis_.IsEmpty() && moveUmParaBaixo())
            disponiveis_.First();
        break;
    case Movimento::Cima:
        if (aprovacao_.IsEmpty())
            return;
        copia(aprovacao_, disponiveis_);
        // Once the last picked order goes back up, the search runs again and puts the upper list
        // in date order, using the filters now on screen.
        if (aprovacao_.IsEmpty())
            actPesquisarExecute();
        break;
    case Movimento::TodosCima:
        if (aprovacao_.IsEmpty() ||
            !ConfirmacaoSistema(u"Tem certeza que deseja alterar todos os pedidos para Pedidos "
                                "Disponíveis para Aprovação ?"_s,
                                u"N"_s))
            return;
        aprovacao_.First();
        // Here the rows are added after those already in the upper list and no new search is made,
        // so they aren't sorted in by date.
        while (!aprovacao_.IsEmpty())
            copia(aprovacao_, disponiveis_);
        break;
    }
}

// Approves every order in the lower list in one call. The password must be filled in and match
// before any order number is collected.
void TfrmAutPed_Compra::actAprovarExecute()
{
    if (aprovacao_.IsEmpty())
        return;
    if (edtSenha->text().trimmed().isEmpty()) {
        MensagemSistema(u"Senha deve ser informada !"_s, u"I"_s);
        edtSenha->setFocus();
        return;
    }
    const int empresa = db::currentCompany();
    QList<int> pedidos;
    try {
        // A user with no authorizer record gets the same message as a wrong password, and the
        // password check isn't run for them.
        if (!aut_.encontrado ||
            !ConfereSenhaAutorizador(db_, empresa, usuarioAtual(), edtSenha->text())) {
            MensagemSistema(u"Senha incorreta !"_s, u"I"_s);
            edtSenha->setFocus();
            return;
        }
        for (aprovacao_.First(); !aprovacao_.Eof(); aprovacao_.Next())
            pedidos << aprovacao_.FieldByName(u"COD_PED"_s).AsInteger();
        // The call returns the numbers it did not approve; an empty list means all went through.
        // The approval time is taken from the database server.
        const QList<int> recusados =
            AprovaPedidos(db_, empresa, pedidos, aut_, db_.serverDateTime());
        if (recusados.isEmpty())
            MensagemSistema(u"Pedido(s) de compras autorizado com sucesso!"_s, u"I"_s);
        else
            MensagemSistema(MsgPedidosNaoAprovados(recusados), u"I"_s);
    } catch (const std::exception &e) {
        // After an exception the password and the picked orders are kept, so the user can try
        // again.
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    // Reached after a full or a partial approval alike. Refused orders also leave the lower list,
    // and the message above is where their numbers are given.
    edtSenha->clear();
    aprovacao_.EmptyDataSet();
    TfrmTempGridToGrid::actLocalizarExecute();
}

} // namespace tarvo::purchasing
