#include "collection/ui/frm_grc_arq_remessa.h"

#include "collection/tdm_cobranca.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/composicao_carteira.h"
#include "receivables/geracao_remessa.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

const QString kI = u"I"_s;

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

QLineEdit *caixa(QWidget *parent, const QString &name, int width, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(width);
    return e;
}

QPushButton *botao(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString TfrmGrcArqRemessa::Caption()
{
    return u":: Geração Arquivo Remessa ::"_s;
}

TfrmGrcArqRemessa::TfrmGrcArqRemessa(QWidget *parent)
    : TfrmGrcArqRemessa(db::TRyApplicationContext::ADOConnection(), nullptr, parent)
{
}

TfrmGrcArqRemessa::TfrmGrcArqRemessa(db::Database &db, ContaCobreBem *conta, QWidget *parent)
    : QWidget(parent), db_(&db), conta_(conta)
{
    setObjectName(u"frmGrcArqRemessa"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
}

void TfrmGrcArqRemessa::monta()
{
    auto *layout = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(220);
    edtBanco = caixa(this, u"edtBanco"_s, 50, false);
    edtBanco->setMaxLength(3);
    cbbCarCob = new QComboBox(this);
    cbbCarCob->setObjectName(u"cbbCarCob"_s);
    cbbCarCob->setMinimumWidth(200);
    btnPesquisar = botao(this, u"btnPesquisar"_s, u"Pesquisar"_s);
    btnPesquisar->setToolTip(u"Pesquisar"_s);
    g->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    g->addWidget(cbbFilial, 1, 0);
    g->addWidget(new QLabel(u"Banco"_s, this), 0, 1);
    g->addWidget(edtBanco, 1, 1);
    g->addWidget(new QLabel(u"Carteira"_s, this), 0, 2);
    g->addWidget(cbbCarCob, 1, 2);
    g->addWidget(btnPesquisar, 1, 3);
    mskQtdTitulos = caixa(this, u"mskQtdTitulos"_s, 80, true);
    mskVlrTotal = caixa(this, u"mskVlrTotal"_s, 120, true);
    mskVlrTotal->setAlignment(Qt::AlignRight);
    edtDirRemessa = caixa(this, u"edtDirRemessa"_s, 320, true);
    g->addWidget(new QLabel(u"Qtd.Boletos"_s, this), 2, 0);
    g->addWidget(mskQtdTitulos, 3, 0);
    g->addWidget(new QLabel(u"Vlr.Total Boletos"_s, this), 2, 1, 1, 2);
    g->addWidget(mskVlrTotal, 3, 1, 1, 2);
    g->addWidget(new QLabel(u"Diretório Remessa"_s, this), 4, 0);
    g->addWidget(edtDirRemessa, 5, 0, 1, 4);
    layout->addLayout(g);
    layout->addStretch(1);
    auto *botoes = new QHBoxLayout;
    btnAjuda = botao(this, u"btnAjuda"_s, u"Ajuda"_s);
    btnGerar = botao(this, u"btnGerar"_s, u"&Gerar"_s);
    btnGerar->setEnabled(false);
    btnFechar = botao(this, u"btnFechar"_s, u"&Fechar"_s);
    botoes->addWidget(btnAjuda);
    botoes->addStretch(1);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    stbGrcArqRemessa = new QStatusBar(this);
    stbGrcArqRemessa->setObjectName(u"stbGrcArqRemessa"_s);
    stbGrcArqRemessa->setSizeGripEnabled(false);
    auto *espera = new QLabel(this);
    espera->setObjectName(u"pnlEspera"_s);
    espera->setMinimumWidth(120);
    stbGrcArqRemessa->addWidget(espera);
    layout->addWidget(stbGrcArqRemessa);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnGerar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarClick(); }); });
    connect(btnAjuda, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAjudaClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    edtBanco->installEventFilter(this);
    auto *ajuda = new QAction(this);
    ajuda->setShortcut(QKeySequence(Qt::Key_F1));
    ajuda->setShortcutContext(Qt::WindowShortcut);
    connect(ajuda, &QAction::triggered, this, [this] { ui::guarded([this] { btnAjudaClick(); }); });
    addAction(ajuda);
}

void TfrmGrcArqRemessa::UsaNoAssistente()
{
    assistente_ = true;
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
}

void TfrmGrcArqRemessa::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] {
        try {
            // Bank files are guarded by the right itself, not only by the menu.
            receivables::ExigeDireitoRemessa(*db_, db::currentCompany(), usuarioAtual());
        } catch (const Error &) {
            QTimer::singleShot(0, this, &QWidget::close);
            throw;
        }
        FormShow();
    });
}

bool TfrmGrcArqRemessa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtBanco && event->type() == QEvent::FocusOut && !btnFechar->hasFocus())
        ui::guarded([this] { edtBancoExit(); });
    return QWidget::eventFilter(watched, event);
}

void TfrmGrcArqRemessa::FormShow()
{
    mskQtdTitulos->setText(u"0"_s);
    mskVlrTotal->setText(u"0,00"_s);
    if (assistente_)
        return;
    const int empresa = db::currentCompany();
    PreencheComboFiliais(*db_, app::lookupScope(*db_, empresa, usuarioAtual()), false, cbbFilial);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
}

QString TfrmGrcArqRemessa::codigo(const QComboBox *combo) const
{
    return combo->currentText().left(3).trimmed();
}

void TfrmGrcArqRemessa::edtBancoExit()
{
    cbbCarCob->clear();
    const QString banco = edtBanco->text().trimmed();
    if (banco.isEmpty())
        return;
    const int empresa = db::currentCompany();
    if (!receivables::BancoCobrancaCadastrado(*db_, empresa, banco)) {
        MensagemSistema(u"Código Bancário não cadastrado"_s, kI);
        edtBanco->setFocus();
        return;
    }
    PreencheComboCarteiras(*db_, app::lookupScope(*db_, empresa, usuarioAtual()), banco, false,
                           cbbCarCob, u"COBREBEM"_s);
    if (cbbCarCob->count() > 0)
        cbbCarCob->setCurrentIndex(0);
}

void TfrmGrcArqRemessa::btnPesquisarClick()
{
    if (edtBanco->text().trimmed().isEmpty()) {
        cbbCarCob->clear();
        MensagemSistema(u"Preencha o Código Bancário "_s, kI);
        edtBanco->setFocus();
        return;
    }
    MostraEspera();
    struct Fim {
        TfrmGrcArqRemessa *w;
        ~Fim() { w->OcultaEspera(); }
    } fim{this};
    mskVlrTotal->setText(u"0,00"_s);
    mskQtdTitulos->setText(u"0"_s);
    const receivables::TotaisRemessa t = receivables::ParamGerArqRemessa(
        *db_, {db::currentCompany(), codigo(cbbFilial).toInt(), edtBanco->text().trimmed(),
               codigo(cbbCarCob)});
    if (t.qtdTitulos == 0)
        return;
    mskQtdTitulos->setText(QString::number(t.qtdTitulos));
    mskVlrTotal->setText(formatFloat(u"#,##0.00"_s, t.vlrTotal));
    edtDirRemessa->setText(t.dirRemessa);
    BloqueiaFiltros();
    btnGerar->setEnabled(true);
    btnGerar->setFocus();
}

void TfrmGrcArqRemessa::btnGerarClick()
{
    ContaCobreBem *conta = conta_;
    if (!conta && dmCobranca())
        conta = dmCobranca()->ContaCobreBemX();
    if (!conta)
        throw Error(u"Componente de boleto CobreBem não está instalado nesta estação."_s);
    const receivables::ChaveRemessa chave{db::currentCompany(), codigo(cbbFilial).toInt(),
                                          edtBanco->text().trimmed(), codigo(cbbCarCob)};
    MostraEspera();
    receivables::ResultadoRemessa r;
    {
        struct Fim {
            TfrmGrcArqRemessa *w;
            ~Fim() { w->OcultaEspera(); }
        } fim{this};
        r = receivables::GeraArquivoRemessa(*db_, *conta, chave, edtDirRemessa->text(),
                                            usuarioAtual());
    }
    if (r.semTitulos) {
        MensagemSistema(u"Erro ao Carregar Títulos para Geração do Arquivo."_s, kI);
        edtBanco->setFocus();
        return;
    }
    LiberaFiltros();
    btnGerar->setEnabled(false);
    MensagemSistema(receivables::MensagemFimRemessa(r), kI);
}

void TfrmGrcArqRemessa::btnAjudaClick()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

void TfrmGrcArqRemessa::MostraEspera()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (auto *l = findChild<QLabel *>(u"pnlEspera"_s))
        l->setText(u"Aguarde..."_s);
    repaint();
}

void TfrmGrcArqRemessa::OcultaEspera()
{
    QApplication::restoreOverrideCursor();
    if (auto *l = findChild<QLabel *>(u"pnlEspera"_s))
        l->clear();
    repaint();
}

void TfrmGrcArqRemessa::BloqueiaFiltros()
{
    for (QWidget *w : QList<QWidget *>{btnPesquisar, cbbFilial, edtBanco, cbbCarCob})
        w->setEnabled(false);
}

void TfrmGrcArqRemessa::LiberaFiltros()
{
    for (QWidget *w : QList<QWidget *>{btnPesquisar, cbbFilial, edtBanco, cbbCarCob})
        w->setEnabled(true);
}

} // namespace tarvo::collection
