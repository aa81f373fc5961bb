#include "logistics/ui/frm_adicionar_analise_logistica.h"

#include "framework/core/messages.h"
#include "logistics/ui/usuarios_analise_grade.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QToolButton *botaoMove(QWidget *parent, const QString &nome, const QString &texto,
                       const QString &dica)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    return b;
}

} // namespace

TfrmAdicionarAnaliseLogistica::TfrmAdicionarAnaliseLogistica(db::Database &db, int company,
                                                             int user, const QString &userName,
                                                             QWidget *parent)
    : QDialog(parent), db_(db), company_(company), user_(user), userName_(userName)
{
    setObjectName(u"frmAdicionarAnaliseLogistica"_s);
    setWindowTitle(u"Adicionar análse logística"_s);
    // No border icons: the dialog is left through its two actions only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    barra->setObjectName(u"tlbButton"_s);
    actAdicionar = barra->addAction(u"Adicionar"_s);
    actAdicionar->setObjectName(u"actAdicionar"_s);
    actCancelar = barra->addAction(u"Cancelar"_s);
    actCancelar->setObjectName(u"actCancelar"_s);
    layout->addWidget(barra);
    layout->addWidget(new QLabel(u"Descição da Análise"_s, this));
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(60);
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtDescricao->cursorPosition();
        edtDescricao->setText(t.toUpper());
        edtDescricao->setCursorPosition(pos);
    });
    layout->addWidget(edtDescricao);
    layout->addWidget(new QLabel(u"Defina quem terá acesso a análise criada"_s, this));
    layout->addWidget(new QLabel(u"Usuários disponíveis"_s, this));
    dbgDisponiveis = GradeUsuariosAnalise(this, u"dbGridMainSup"_s);
    layout->addWidget(dbgDisponiveis, 1);
    auto *moves = new QHBoxLayout;
    spbBaixo = botaoMove(this, u"spbBaixo"_s, u"↓"_s, u"Atribuir acesso"_s);
    spbCima = botaoMove(this, u"spbCima"_s, u"↑"_s, u"Retirar acesso"_s);
    spbTdsBaixo = botaoMove(this, u"spbTdsBaixo"_s, u"⇊"_s, u"Atribuir acesso a todos"_s);
    spbTdsCima = botaoMove(this, u"spbTdsCima"_s, u"⇈"_s, u"Retirar acesso de todos"_s);
    moves->addStretch();
    for (QToolButton *b : {spbBaixo, spbCima, spbTdsBaixo, spbTdsCima})
        moves->addWidget(b);
    moves->addStretch();
    layout->addLayout(moves);
    layout->addWidget(new QLabel(u"Usuários selecionados"_s, this));
    dbgSelecionados = GradeUsuariosAnalise(this, u"dbGridMainInf"_s);
    layout->addWidget(dbgSelecionados, 1);

    connect(spbBaixo, &QToolButton::clicked, this,
            [this] { MoveUsuarios(dbgDisponiveis, dbgSelecionados, false); });
    connect(spbCima, &QToolButton::clicked, this,
            [this] { MoveUsuarios(dbgSelecionados, dbgDisponiveis, false); });
    connect(spbTdsBaixo, &QToolButton::clicked, this,
            [this] { MoveUsuarios(dbgDisponiveis, dbgSelecionados, true); });
    connect(spbTdsCima, &QToolButton::clicked, this,
            [this] { MoveUsuarios(dbgSelecionados, dbgDisponiveis, true); });
    connect(actAdicionar, &QAction::triggered, this, [this] { actAdicionarExecute(); });
    connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
    resize(420, 480);
}

void TfrmAdicionarAnaliseLogistica::FormShow()
{
    QList<UsuarioAnalise> disponiveis = UsuariosDisponiveisAnalise(db_, company_, 0);
    QList<UsuarioAnalise> selecionados{{user_, userName_}};
    for (qsizetype i = disponiveis.size() - 1; i >= 0; --i) {
        if (disponiveis[i].codUser == user_)
            selecionados.first().nome = disponiveis.takeAt(i).nome;
    }
    PreencheGradeUsuarios(dbgDisponiveis, disponiveis);
    PreencheGradeUsuarios(dbgSelecionados, selecionados);
    Confirmado = false;
    edtDescricao->setFocus();
}

QString TfrmAdicionarAnaliseLogistica::Descricao() const
{
    return edtDescricao->text().trimmed().toUpper();
}

QList<int> TfrmAdicionarAnaliseLogistica::Usuarios() const
{
    QList<int> out;
    for (const UsuarioAnalise &u : UsuariosDaGrade(dbgSelecionados))
        out.append(u.codUser);
    return out;
}

void TfrmAdicionarAnaliseLogistica::actAdicionarExecute()
{
    if (Descricao().isEmpty()) {
        MensagemSistema(u"Informe a descrição da análise!"_s, u"I"_s);
        edtDescricao->setFocus();
        return;
    }
    if (dbgSelecionados->rowCount() == 0) {
        MensagemSistema(u"Atribua acesso a ao menos um usuário!"_s, u"I"_s);
        dbgDisponiveis->setFocus();
        return;
    }
    Confirmado = true;
    accept();
}

void TfrmAdicionarAnaliseLogistica::actCancelarExecute()
{
    Confirmado = false;
    reject();
}

} // namespace tarvo::logistics
