#include "treasury/ui/f_centcustos.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/rights_actions.h"
#include "treasury/historicos_centros.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

Tf_centcustos::Tf_centcustos(QWidget *parent)
    : Tf_centcustos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

Tf_centcustos::Tf_centcustos(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"f_centcustos"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    tb_botoes = new QToolBar(this);
    tb_botoes->setObjectName(u"tb_botoes"_s);
    const auto acao = [this](const char16_t *nome, const QString &texto, const QKeySequence &k,
                             void (Tf_centcustos::*f)()) {
        auto *a = tb_botoes->addAction(texto);
        a->setObjectName(QString::fromUtf16(nome));
        a->setShortcut(k);
        if (f)
            connect(a, &QAction::triggered, this, [this, f] {
                try {
                    (this->*f)();
                } catch (const Error &e) {
                    MensagemSistema(e.message(), u"E"_s);
                }
            });
        return a;
    };
    actNovo = acao(u"actNovo", u"Novo"_s, QKeySequence(u"Ctrl+N"_s), &Tf_centcustos::actNovoExecute);
    actAlterar = acao(u"actAlterar", u"Alterar"_s, QKeySequence(u"Ctrl+A"_s),
                      &Tf_centcustos::actAlterarExecute);
    actSalvar = acao(u"actSalvar", u"Salvar"_s, QKeySequence(u"Ctrl+S"_s),
                     &Tf_centcustos::actSalvarExecute);
    actCancelar = acao(u"actCancelar", u"Cancelar"_s, QKeySequence(u"Ctrl+C"_s),
                       &Tf_centcustos::actCancelarExecute);
    actExcluir = acao(u"actExcluir", u"Excluir"_s, QKeySequence(u"Ctrl+E"_s),
                      &Tf_centcustos::actExcluirExecute);
    // Kept for their shortcuts; they do nothing.
    actPesquisar = acao(u"actPesquisar", u"Pesquisar"_s, QKeySequence(u"Ctrl+P"_s), nullptr);
    actImprimir = acao(u"actImprimir", u"Imprimir"_s, QKeySequence(u"Ctrl+I"_s), nullptr);
    layout->addWidget(tb_botoes);
    auto *form = new QFormLayout;
    dbeCod = new QLineEdit(this);
    dbeCod->setObjectName(u"dbeCod"_s);
    dbeCod->setReadOnly(true);
    dbeCod->setMaximumWidth(120);
    dbeDes = new QLineEdit(this);
    dbeDes->setObjectName(u"dbeDes"_s);
    dbeDes->setMaxLength(250);
    dbeDes->setReadOnly(true);
    connect(dbeDes, &QLineEdit::textEdited, dbeDes, [this](const QString &t) {
        const int pos = dbeDes->cursorPosition();
        dbeDes->setText(t.toUpper());
        dbeDes->setCursorPosition(pos);
    });
    form->addRow(u"Codigo"_s, dbeCod);
    form->addRow(u"Descrição"_s, dbeDes);
    layout->addLayout(form);
    dbgCustos = new QTableWidget(0, 2, this);
    dbgCustos->setObjectName(u"dbgCustos"_s);
    dbgCustos->setHorizontalHeaderLabels({u"Código"_s, u"Descrição"_s});
    dbgCustos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCustos->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCustos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCustos->horizontalHeader()->setStretchLastSection(true);
    connect(dbgCustos, &QTableWidget::currentCellChanged, this, [this] { mostraLinha(); });
    layout->addWidget(dbgCustos, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);
    stbStatus = new QStatusBar(this);
    layout->addWidget(stbStatus);
    resize(640, 480);
    AbreCustos();
    estadoBotoes();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ui::AplicaPermissoesPorRotina(db_, user.userCode, db::currentCompany(), u"Contas a Pagar"_s,
                                  u"Contas de Despesas"_s, actNovo, actAlterar, actExcluir);
}

QString Tf_centcustos::Caption()
{
    return u":: Cto. Custos ::"_s;
}

void Tf_centcustos::AbreCustos(int codigo)
{
    // The current company's rows only: the writes are keyed on it.
    QSqlQuery q = db_.exec(u"SELECT COD_CUSTOS, DESCRICAO FROM CP_CUSTOS WHERE COD_EMPR = ?"
                           " ORDER BY COD_CUSTOS"_s,
                           {db::currentCompany()});
    const QSignalBlocker quiet(dbgCustos);
    dbgCustos->setRowCount(0);
    int atual = 0;
    while (q.next()) {
        const int linha = dbgCustos->rowCount();
        dbgCustos->insertRow(linha);
        dbgCustos->setItem(linha, 0, new QTableWidgetItem(QString::number(q.value(0).toInt())));
        dbgCustos->setItem(linha, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
        if (q.value(0).toInt() == codigo)
            atual = linha;
    }
    if (dbgCustos->rowCount() > 0)
        dbgCustos->setCurrentCell(atual, 0);
    mostraLinha();
}

int Tf_centcustos::codigoAtual() const
{
    const int linha = dbgCustos->currentRow();
    return linha < 0 ? 0 : dbgCustos->item(linha, 0)->text().toInt();
}

void Tf_centcustos::mostraLinha()
{
    if (novo_ || alterando_)
        return;
    const int linha = dbgCustos->currentRow();
    dbeCod->setText(linha < 0 ? QString() : dbgCustos->item(linha, 0)->text());
    dbeDes->setText(linha < 0 ? QString() : dbgCustos->item(linha, 1)->text());
}

void Tf_centcustos::estadoBotoes()
{
    const bool livre = !novo_ && !alterando_;
    for (QAction *a : {actNovo, actAlterar, actExcluir})
        if (!ui::acaoRetirada(a))
            a->setEnabled(livre);
    actSalvar->setEnabled(!livre);
    actCancelar->setEnabled(!livre);
    dbgCustos->setEnabled(livre);
    dbeDes->setReadOnly(livre);
}

void Tf_centcustos::actNovoExecute()
{
    if (novo_ || alterando_)
        return;
    novo_ = true;
    dbeCod->clear();
    dbeDes->clear();
    estadoBotoes();
    dbeDes->setFocus();
}

void Tf_centcustos::actAlterarExecute()
{
    if (novo_ || alterando_ || codigoAtual() == 0)
        return;
    alterando_ = true;
    estadoBotoes();
    dbeDes->setFocus();
}

void Tf_centcustos::actSalvarExecute()
{
    if (!novo_ && !alterando_)
        return;
    if (dbeDes->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe a descrição"_s, u"I"_s);
        dbeDes->setFocus();
        return;
    }
    const int codigo = GravaCentroCustoSimples(db_, db::currentCompany(),
                                               novo_ ? 0 : codigoAtual(), dbeDes->text());
    novo_ = alterando_ = false;
    estadoBotoes();
    AbreCustos(codigo);
}

void Tf_centcustos::actCancelarExecute()
{
    novo_ = alterando_ = false;
    estadoBotoes();
    mostraLinha();
}

void Tf_centcustos::actExcluirExecute()
{
    const int codigo = codigoAtual();
    if (novo_ || alterando_ || codigo == 0)
        return;
    // The same references keep a centre as in the treasury's register.
    if (const QString r = RecusaExclusaoCentroCusto(db_, db::currentCompany(), codigo);
        !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    ExcluiCentroCusto(db_, db::currentCompany(), codigo);
    AbreCustos();
}

void Tf_centcustos::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvo::treasury
