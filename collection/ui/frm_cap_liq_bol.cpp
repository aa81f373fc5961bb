#include "collection/ui/frm_cap_liq_bol.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/formas_pagamento.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

QPushButton *botao(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QComboBox *lista(QWidget *parent, const QString &name, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(width);
    return c;
}

int usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

} // namespace

QString TfrmCapLiqBol::Caption()
{
    return u":: Captura Liquidações ::"_s;
}

TfrmCapLiqBol::TfrmCapLiqBol(QWidget *parent)
    : TfrmCapLiqBol(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCapLiqBol::TfrmCapLiqBol(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmCapLiqBol"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    edtBanCob = new QLineEdit(this);
    edtBanCob->setObjectName(u"edtBanCob"_s);
    edtBanCob->setMaxLength(3);
    edtBanCob->setMaximumWidth(60);
    cbbCarCob = lista(this, u"cbbCarCob"_s, 200);
    cbbNomArq = lista(this, u"cbbNomArq"_s, 220);
    cbbFormaPagto = lista(this, u"cbbFormaPagto"_s, 200);
    btnCapturar = botao(this, u"btnCapturar"_s, u"Capturar"_s);
    const std::pair<const char16_t *, QWidget *> campos[] = {{u"Banco", edtBanCob},
                                                             {u"Carteira", cbbCarCob},
                                                             {u"Arquivo", cbbNomArq},
                                                             {u"Forma de Pagamento", cbbFormaPagto}};
    int coluna = 0;
    for (const auto &[rotulo, w] : campos) {
        g->addWidget(new QLabel(QString::fromUtf16(rotulo), this), 0, coluna);
        g->addWidget(w, 1, coluna++);
    }
    g->addWidget(btnCapturar, 1, coluna);
    layout->addLayout(g);
    mmResultado = new QPlainTextEdit(this);
    mmResultado->setObjectName(u"mmResultado"_s);
    mmResultado->setReadOnly(true);
    mmResultado->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mmResultado->setMinimumHeight(240);
    layout->addWidget(mmResultado, 1);
    auto *botoes = new QHBoxLayout;
    btnImprimir = botao(this, u"btnImprimir"_s, u"&Imprimir"_s);
    btnImprimir->setEnabled(false);
    btnFechar = botao(this, u"btnFechar"_s, u"&Fechar"_s);
    botoes->addStretch(1);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    connect(btnCapturar, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnCapturarClick(); }); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    auto *esc = new QAction(this);
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    esc->setShortcutContext(Qt::WindowShortcut);
    connect(esc, &QAction::triggered, this, &QWidget::close);
    addAction(esc);
    edtBanCob->installEventFilter(this);
    cbbCarCob->installEventFilter(this);
}

void TfrmCapLiqBol::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    // bank files are guarded by the right itself, not only by the menu
    try {
        ExigeDireitoCapturaLiquidacoes(db_, db::currentCompany(), usuarioAtual());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    ui::guarded([this] { FormShow(); });
}

bool TfrmCapLiqBol::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !btnFechar->hasFocus()) {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        const bool saida = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
                           r == Qt::MouseFocusReason || r == Qt::ShortcutFocusReason;
        if (saida && watched == edtBanCob)
            ui::guarded([this] { edtBanCobExit(); });
        else if (saida && watched == cbbCarCob)
            ui::guarded([this] { cbbCarCobExit(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCapLiqBol::FormShow()
{
    cbbFormaPagto->clear();
    CarregaFormasPagamento(db_, cbbFormaPagto);
    cbbFormaPagto->setCurrentIndex(0);
}

void TfrmCapLiqBol::edtBanCobExit()
{
    const QString banco = edtBanCob->text().trimmed();
    if (banco.isEmpty()) {
        MensagemSistema(u"Banco Cobrador deve ser preenchido !"_s, u"I"_s);
        edtBanCob->setFocus();
        return;
    }
    const int empresa = db::currentCompany();
    if (db_.scalar(u"SELECT COUNT(*) FROM CB_BANCOB WHERE COD_EMP = ? AND COD_BAN = ?"_s, {empresa, banco})
            .toInt() == 0) {
        MensagemSistema(u"Banco Cobrador não encontrado !"_s, u"E"_s);
        edtBanCob->setFocus();
        return;
    }
    cbbCarCob->clear();
    QSqlQuery q = db_.exec(u"SELECT COD_CAR, DESCRICAO FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                           " ORDER BY COD_CAR"_s,
                           {empresa, banco});
    while (q.next())
        cbbCarCob->addItem(q.value(0).toString().trimmed().leftJustified(3, u' ') + u'-' +
                           q.value(1).toString().trimmed());
    if (cbbCarCob->count() > 0)
        cbbCarCob->setCurrentIndex(0);
    cbbCarCobExit();
}

void TfrmCapLiqBol::cbbCarCobExit()
{
    QSqlQuery q = db_.exec(u"SELECT DIRRETORNO, EXTREMESSA FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                           " AND COD_CAR = ?"_s,
                           {db::currentCompany(), edtBanCob->text().trimmed(),
                            cbbCarCob->currentText().left(3).trimmed()});
    if (!q.next())
        return;
    cbbNomArq->clear();
    const QDir pasta(q.value(0).toString().trimmed());
    cbbNomArq->addItems(pasta.entryList({u"*"_s + q.value(1).toString().trimmed()}, QDir::Files, QDir::Name));
    if (cbbNomArq->count() > 0)
        cbbNomArq->setCurrentIndex(0);
}

void TfrmCapLiqBol::btnCapturarClick()
{
    if (cbbFormaPagto->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Forma de Pagamento para captura deve ser informada !"_s, u"E"_s);
        cbbFormaPagto->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(u"Confirma captura do arquivo selecionado ?"_s, u"N"_s))
        return;
    mmResultado->clear();
    resultado_ = {};
    btnImprimir->setEnabled(false);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PedidoCapturaLiquidacao p;
    p.usuario = {db::currentCompany(), user.nickname, user.name};
    p.codUsuario = user.userCode;
    p.banco = edtBanCob->text().trimmed();
    p.carteira = cbbCarCob->currentText();
    p.arquivo = cbbNomArq->currentText();
    p.formaPagto = cbbFormaPagto->currentText();
    try {
        resultado_ = CapturaLiquidacoes(db_, p);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    mmResultado->setPlainText(resultado_.linhas.join(u'\n'));
    btnImprimir->setEnabled(!resultado_.arquivoRenomeado.isEmpty());
    cbbCarCobExit(); // the captured file leaves the list
}

void TfrmCapLiqBol::btnImprimirClick()
{
    report::ShowPreview(ImprimeConferenciaLiquidacoes(resultado_, QDateTime::currentDateTime()), Caption(), this);
}

} // namespace tarvo::receivables
