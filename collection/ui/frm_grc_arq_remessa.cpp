#include "collection/ui/frm_grc_arq_remessa.h"

#include "collection/tdm_cobranca.h"
#include "collection/tipo_motor_boleto.h"
#include "collection/ui/janela_cobranca.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "collection/composicao_carteira.h"
#include "collection/geracao_remessa.h"
#include "collection/remessa_escritural.h"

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

QLineEdit *caixa(QWidget *parent, const QString &name, int width, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(width);
    return e;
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

TfrmGrcArqRemessa::TfrmGrcArqRemessa(db::Database &db, TdmCobranca *dm, QWidget *parent)
    : QWidget(parent), db_(&db), dm_(dm)
{
    setObjectName(u"frmGrcArqRemessa"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
}

TfrmGrcArqRemessa::~TfrmGrcArqRemessa() = default;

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
    btnPesquisar = botaoJanela(this, u"btnPesquisar"_s, u"Pesquisar"_s);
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
    btnAjuda = botaoJanela(this, u"btnAjuda"_s, u"Ajuda"_s);
    btnGerar = botaoJanela(this, u"btnGerar"_s, u"&Gerar"_s);
    btnGerar->setEnabled(false);
    btnFechar = botaoJanela(this, u"btnFechar"_s, u"&Fechar"_s);
    botoes->addWidget(btnAjuda);
    botoes->addStretch(1);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    stbGrcArqRemessa = barraStatusJanela(this, u"stbGrcArqRemessa"_s, QString());
    layout->addWidget(stbGrcArqRemessa);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnGerar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarClick(); }); });
    connect(btnAjuda, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAjudaClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    edtBanco->installEventFilter(this);
    atalhoAjuda(this, [this] { btnAjudaClick(); });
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
    // Bank files are guarded by the right itself, not only by the menu.
    abreComDireito(
        this,
        [this] { receivables::ExigeDireitoRemessa(*db_, db::currentCompany(), usuarioAtual()); },
        [this] { FormShow(); });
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
    preencheCarteirasDoBanco(*db_, edtBanco, cbbCarCob,
                             TipoImpressaoDoMotor(TipoMotorBoleto::CobreBem));
}

void TfrmGrcArqRemessa::btnPesquisarClick()
{
    if (edtBanco->text().trimmed().isEmpty()) {
        cbbCarCob->clear();
        MensagemSistema(u"Preencha o Código Bancário "_s, kI);
        edtBanco->setFocus();
        return;
    }
    const Aguarde aguarde(stbGrcArqRemessa);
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
    const receivables::ChaveRemessa chave{db::currentCompany(), codigo(cbbFilial).toInt(),
                                          edtBanco->text().trimmed(), codigo(cbbCarCob)};
    TdmCobranca &dm = ModuloDaJanela(dm_, *db_, dmPropria_);
    receivables::ResultadoRemessaEscritural r;
    {
        const Aguarde aguarde(stbGrcArqRemessa);
        r = receivables::GerarRemessaEscritural(
            *db_, dm,
            receivables::PedidoRemessaCobreBem(chave, edtDirRemessa->text(), usuarioAtual()));
    }
    if (r.parada == receivables::ResultadoRemessaEscritural::Parada::SemTitulos) {
        edtBanco->setFocus();
        return;
    }
    // A failure leaves the filters locked and "&Gerar" on, for another try.
    if (!r.gerado())
        return;
    LiberaFiltros();
    btnGerar->setEnabled(false);
}

void TfrmGrcArqRemessa::btnAjudaClick()
{
    TfrmTemplateAjuda::ShowHelp(this);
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
