// The two dialogs of the product analyses centre: adding an analysis and mailing the grid.

#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/report/ui/pivot_grid.h"
#include "purchasing/ui/frm_grid_analises_produtos.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// The parent given here owns the button; the four arrow buttons pass an empty name, so an object
// name identifies only the named ones.
QPushButton *botaoDialogo(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

// Building the item with its list as parent appends it there at once. The user code travels in
// Qt::UserRole, so two users with the same name stay distinct when items are moved and when
// Usuarios() reads them back.
void addUser(QListWidget *lista, int codigo, const QString &nome)
{
    auto *item = new QListWidgetItem(nome, lista);
    item->setData(Qt::UserRole, codigo);
}

} // namespace

TfrmAdicionarAnaliseProdutos::TfrmAdicionarAnaliseProdutos(db::Database &db, int empresa,
                                                           int usuario, QWidget *parent)
    : QDialog(parent), db_(db), empresa_(empresa), usuario_(usuario)
{
    setObjectName(u"frmAdicionarAnaliseProdutos"_s);
    setWindowTitle(u":: Adicionar Análise de Produtos ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(60);
    // textEdited is emitted for the user's typing but not for setText, so this handler does not
    // call itself. setText puts the cursor at the end, hence the saved position: typing "b"
    // between the letters of "AC" gives "ABC" with the cursor still after the B, not after the C.
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtDescricao->cursorPosition();
        edtDescricao->setText(t.toUpper());
        edtDescricao->setCursorPosition(pos);
    });
    form->addRow(u"Descrição da Análise"_s, edtDescricao);
    layout->addLayout(form);
    layout->addWidget(new QLabel(u"Defina quem terá acesso a análise criada"_s, this));
    auto *grade = new QGridLayout;
    lstDisponiveis = new QListWidget(this);
    lstDisponiveis->setObjectName(u"lstDisponiveis"_s);
    lstSelecionados = new QListWidget(this);
    lstSelecionados->setObjectName(u"lstSelecionados"_s);
    grade->addWidget(new QLabel(u"Usuários disponíveis"_s, this), 0, 0);
    grade->addWidget(new QLabel(u"Usuários selecionados"_s, this), 0, 2);
    grade->addWidget(lstDisponiveis, 1, 0);
    grade->addWidget(lstSelecionados, 1, 2);
    auto *moves = new QVBoxLayout;
    const struct {
        const char *texto;
        bool paraSelecionados;
        bool todos;
    } botoes[] = {{">", true, false}, {">>", true, true}, {"<", false, false}, {"<<", false, true}};
    for (const auto &b : botoes) {
        auto *p = botaoDialogo(this, QString(), QString::fromLatin1(b.texto));
        // Both flags are copied because the lambda outlives the loop and the local array:
        // capturing b by reference would leave the button reading a dead object when it is
        // clicked.
        const bool para = b.paraSelecionados, todos = b.todos;
        connect(p, &QPushButton::clicked, this, [this, para, todos] {
            if (para)
                move(lstDisponiveis, lstSelecionados, todos);
            else
                move(lstSelecionados, lstDisponiveis, todos);
        });
        moves->addWidget(p);
    }
    grade->addLayout(moves, 1, 1);
    layout->addLayout(grade);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    btnAdicionar = botaoDialogo(this, u"btnAdicionar"_s, u"Adicionar"_s);
    btnCancelar = botaoDialogo(this, u"btnCancelar"_s, u"Cancelar"_s);
    rodape->addWidget(btnAdicionar);
    rodape->addWidget(btnCancelar);
    layout->addLayout(rodape);
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { actAdicionarExecute(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        Confirmado = u"N"_s;
        reject();
    });
}

// Refills both lists from the database, which undoes earlier moves, and resets the answer to "N";
// a description already typed is kept. It has to run before the dialog is used, since the
// constructor leaves the lists empty.
void TfrmAdicionarAnaliseProdutos::FormShow()
{
    lstDisponiveis->clear();
    lstSelecionados->clear();
    QSqlQuery q = db_.exec(u"SELECT COD_USER, NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND "
                           "ATIVO = 'S' ORDER BY NOME, COD_USER"_s,
                           {empresa_});
    while (q.next()) {
        const int codigo = q.value(0).toInt();
        // The user creating the analysis starts on the selected side and so has access by default,
        // though "<" can still take it away. A user who is inactive or of another company is not
        // in the query and lands in neither list.
        addUser(codigo == usuario_ ? lstSelecionados : lstDisponiveis, codigo,
                q.value(1).toString().trimmed());
    }
    Confirmado = u"N"_s;
    edtDescricao->setFocus();
}

void TfrmAdicionarAnaliseProdutos::move(QListWidget *de, QListWidget *para, bool todos)
{
    const QList<QListWidgetItem *> itens =
        todos ? de->findItems(u"*"_s, Qt::MatchWildcard)
              : (de->currentItem() ? QList<QListWidgetItem *>{de->currentItem()}
                                   : QList<QListWidgetItem *>{});
    // The row is looked up again for each item because every removal shifts the rest: once row 0
    // is taken, the item of row 1 sits at row 0.
    for (QListWidgetItem *item : itens)
        para->addItem(de->takeItem(de->row(item)));
    // Moved items are appended at the end, so the target is sorted again to keep its names in
    // order.
    para->sortItems();
}

// Normalises again because the upper-casing in the constructor covers typing only: a text set by
// code as " abc " still comes out as "ABC", and one of blanks alone as empty, which
// actAdicionarExecute refuses.
QString TfrmAdicionarAnaliseProdutos::Descricao() const
{
    return edtDescricao->text().trimmed().toUpper();
}

QList<int> TfrmAdicionarAnaliseProdutos::Usuarios() const
{
    QList<int> out;
    for (int i = 0; i < lstSelecionados->count(); ++i)
        out.append(lstSelecionados->item(i)->data(Qt::UserRole).toInt());
    return out;
}

// A failed check returns with the dialog still open and Confirmado untouched. Only when both pass
// does it become "S", so leaving by Esc or the window's close button keeps the "N" set by
// FormShow.
void TfrmAdicionarAnaliseProdutos::actAdicionarExecute()
{
    if (Descricao().isEmpty()) {
        MensagemSistema(u"Informe a descrição da análise!"_s, u"I"_s);
        edtDescricao->setFocus();
        return;
    }
    if (lstSelecionados->count() == 0) {
        MensagemSistema(u"Atribua acesso a ao menos um usuário!"_s, u"I"_s);
        return;
    }
    Confirmado = u"S"_s;
    accept();
}

// Keeps a reference to the centre rather than a copy of its data, so the centre must outlive the
// dialog, and what is mailed is the grid as it stands when Enviar is pressed.
TfrmEnvGridProdutosEmail::TfrmEnvGridProdutosEmail(TfrmGridAnalisesProdutos &centro,
                                                   QWidget *parent)
    : QDialog(parent), centro_(centro)
{
    setObjectName(u"frmEnvGridProdutosEmail"_s);
    setWindowTitle(u":: Enviar Análise por E-mail ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtDestinatario = new QLineEdit(this);
    edtDestinatario->setObjectName(u"edtDestinatario"_s);
    edtAssunto = new QLineEdit(u"Análise de Produtos"_s, this);
    edtAssunto->setObjectName(u"edtAssunto"_s);
    memMensagem = new QPlainTextEdit(this);
    memMensagem->setObjectName(u"memMensagem"_s);
    memMensagem->setPlainText(u"Segue anexo relatório Análise de Produtos.\n\nObrigado."_s);
    form->addRow(u"E-mail destinatário"_s, edtDestinatario);
    form->addRow(u"Assunto"_s, edtAssunto);
    form->addRow(u"Mensagem"_s, memMensagem);
    layout->addLayout(form);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblStatus, 1);
    btnEnviar = botaoDialogo(this, u"btnEnviar"_s, u"Enviar"_s);
    rodape->addWidget(btnEnviar);
    layout->addLayout(rodape);
    connect(btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    edtDestinatario->setFocus();
}

void TfrmEnvGridProdutosEmail::btnEnviarClick()
{
    const QString destinatario = edtDestinatario->text().trimmed();
    if (destinatario.isEmpty()) {
        MensagemSistema(u"Informe o e-mail do destinatário!"_s, u"I"_s);
        edtDestinatario->setFocus();
        return;
    }
    if (!ValidaEmail(destinatario)) {
        edtDestinatario->setFocus();
        return;
    }
    if (edtAssunto->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o assunto do e-mail!"_s, u"I"_s);
        return;
    }
    // The sending runs inside this same call, so the pending events are processed first; otherwise
    // the waiting text would not be painted until the sending was over.
    lblStatus->setText(u"Aguarde, enviando e-mail..."_s);
    QApplication::processEvents();
    // The recipient goes out trimmed, the subject as typed, since its check above trims only to
    // detect blanks. arquivo and opcoes are public members, so the code that opens the dialog can
    // replace them before this point.
    const ResultadoEnvioAnalise r = EnviaAnaliseProdutosEmail(
        centro_.db(), centro_.empresa(), centro_.usuario(), centro_.grid()->model(),
        centro_.grid()->rows(),
        {destinatario, edtAssunto->text(), memMensagem->toPlainText(), centro_.empresaNome()},
        arquivo, opcoes);
    lblStatus->setText(r.status);
    MensagemSistema(r.mensagem, r.tipo);
    // Status and message are shown for either outcome, but only a sent mail closes the dialog;
    // after a failure the typed fields remain for another try.
    if (r.enviado)
        accept();
}

} // namespace tarvo::purchasing
