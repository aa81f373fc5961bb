#include "salesforce/ui/frm_cadastro_pdas_gps.h"

#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/pdas_config.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

db::Database &conexao()
{
    return db::TRyApplicationContext::ADOConnection();
}

QString descricaoMonitoramento(const QString &tipo)
{
    const QString t = tipo.trimmed();
    return t == u"V"_s ? u"ZarErodud"_s : (t == u"E"_s ? u"RovIduroziv"_s : QString());
}

// Slow on the left, fast on the right: the higher position is the fewer minutes.
QSlider *barra(QWidget *pai, int minimo, int maximo)
{
    auto *s = new QSlider(Qt::Horizontal, pai);
    s->setRange(minimo, maximo);
    s->setTickPosition(QSlider::TicksBelow);
    s->setMinimumWidth(260);
    return s;
}

} // namespace

TfrmCadastroPDAsGPS::TfrmCadastroPDAsGPS(QWidget *parent) : TfrmModeloFormPadrao(parent)
{
    setObjectName(u"frmCadastroPDAsGPS"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(u"UF_frmCadastroPDAsGPS"_s);
    montaControles();
    PesquisaPdasGps();
    habilita(false);
}

TfrmCadastroPDAsGPS::~TfrmCadastroPDAsGPS() = default;

QString TfrmCadastroPDAsGPS::Caption()
{
    return u":: Cadastro GPS-PDAs ::"_s;
}

void TfrmCadastroPDAsGPS::montaControles()
{
    auto *col = new QVBoxLayout(body());
    auto *pesquisa = new QHBoxLayout;
    edtTxtPesquisa = new QLineEdit(body());
    rbCodigo = new QRadioButton(u"Código"_s, body());
    rbDescricao = new QRadioButton(u"Descrição"_s, body());
    rbCodigo->setChecked(true);
    ckbSemelhanca = new QCheckBox(u"Por Semelhança"_s, body());
    ckbTodosRegistros = new QCheckBox(u"Todos os registros"_s, body());
    ckbTodosRegistros->setChecked(true);
    pesquisa->addWidget(new QLabel(u"Pesquisa"_s, body()));
    pesquisa->addWidget(edtTxtPesquisa, 1);
    for (QWidget *w :
         std::initializer_list<QWidget *>{rbCodigo, rbDescricao, ckbSemelhanca, ckbTodosRegistros})
        pesquisa->addWidget(w);
    col->addLayout(pesquisa);
    grdPdas = new QTableWidget(0, 5, body());
    grdPdas->setHorizontalHeaderLabels({u"Código"_s, u"Modelo"_s, u"Diretório Ftp Sincronização"_s,
                                        u"GPS Ativo"_s, u"Tipo Monitoramento"_s});
    grdPdas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPdas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPdas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPdas->horizontalHeader()->setStretchLastSection(true);
    grdPdas->setMinimumHeight(160);
    col->addWidget(grdPdas, 1);

    auto *detalhe = new QGroupBox(u"GPS do PDA"_s, body());
    auto *g = new QGridLayout(detalhe);
    edtDirSincronizacao = new QLineEdit(detalhe);
    edtDirSincronizacao->setMaxLength(40);
    ckbGpsAtivo = new QCheckBox(u"GPS Ativo"_s, detalhe);
    tckLeituraGPS = barra(detalhe, 1, 8);
    tckTransmGPS = barra(detalhe, 3, 10);
    pgbConsumo = new QProgressBar(detalhe);
    pgbConsumo->setRange(1, 16);
    pgbConsumo->setFormat(u"%v"_s);
    rbZarErodud = new QRadioButton(u"ZarErodud"_s, detalhe);
    rbRovIduroziv = new QRadioButton(u"RovIduroziv"_s, detalhe);
    g->addWidget(new QLabel(u"Diretório Ftp Sincronização"_s, detalhe), 0, 0);
    g->addWidget(edtDirSincronizacao, 0, 1, 1, 3);
    g->addWidget(ckbGpsAtivo, 0, 4);
    g->addWidget(new QLabel(u"Leitura GPS (Minutos)"_s, detalhe), 1, 0);
    g->addWidget(new QLabel(u"Lenta +"_s, detalhe), 1, 1);
    g->addWidget(tckLeituraGPS, 1, 2);
    g->addWidget(new QLabel(u"+ Rápida"_s, detalhe), 1, 3);
    g->addWidget(new QLabel(u"Transmissão de Dados GPS (Minutos)"_s, detalhe), 2, 0);
    g->addWidget(new QLabel(u"Lenta +"_s, detalhe), 2, 1);
    g->addWidget(tckTransmGPS, 2, 2);
    g->addWidget(new QLabel(u"+ Rápida"_s, detalhe), 2, 3);
    g->addWidget(new QLabel(u"Consumo de Energia PDA"_s, detalhe), 3, 0);
    g->addWidget(pgbConsumo, 3, 1, 1, 3);
    g->addWidget(new QLabel(u"Tipo Monitoramento"_s, detalhe), 4, 0);
    g->addWidget(rbZarErodud, 4, 1);
    g->addWidget(rbRovIduroziv, 4, 2);
    col->addWidget(detalhe);

    auto *botoes = new QHBoxLayout;
    btnAlterar = new QPushButton(u"&Alterar"_s, body());
    btnSalvar = new QPushButton(u"&Salvar"_s, body());
    btnCancelar = new QPushButton(u"Ca&ncelar"_s, body());
    for (QPushButton *b : {btnAlterar, btnSalvar, btnCancelar})
        botoes->addWidget(b);
    botoes->addStretch();
    col->addLayout(botoes);

    const auto pesquisar = [this] { ui::guarded([this] { PesquisaPdasGps(); }); };
    connect(edtTxtPesquisa, &QLineEdit::textChanged, this, pesquisar);
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, pesquisar);
    connect(ckbSemelhanca, &QCheckBox::toggled, this, pesquisar);
    connect(rbDescricao, &QRadioButton::toggled, this, pesquisar);
    connect(grdPdas, &QTableWidget::currentCellChanged, this, [this] {
        if (!editando_)
            mostraLinha();
    });
    connect(tckLeituraGPS, &QSlider::valueChanged, this, [this] { AtualizaConsumoEnergia(); });
    connect(tckTransmGPS, &QSlider::valueChanged, this, [this] { AtualizaConsumoEnergia(); });
    connect(btnAlterar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actAlterarExecute(); }); });
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actCancelarExecute(); }); });
}

void TfrmCadastroPDAsGPS::PesquisaPdasGps()
{
    linhas_ = salesforce::PesquisaPdasGps(
        conexao(), usuarioAtual().companyCode, edtTxtPesquisa->text(), rbDescricao->isChecked(),
        ckbSemelhanca->isChecked(), ckbTodosRegistros->isChecked());
    grdPdas->setRowCount(int(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        const PdaGps &p = linhas_[i];
        const QStringList c{p.ID_PDA, p.MODELO, p.DIR_SINCRONIZACAO, p.GPS_ATIVO,
                            descricaoMonitoramento(p.TIPO_MONITORAMENTO)};
        for (int j = 0; j < c.size(); ++j)
            grdPdas->setItem(i, j, new QTableWidgetItem(c[j]));
    }
    if (!linhas_.isEmpty())
        grdPdas->setCurrentCell(0, 0);
    mostraLinha();
}

void TfrmCadastroPDAsGPS::mostraLinha()
{
    const int i = grdPdas->currentRow();
    const PdaGps p = i >= 0 && i < linhas_.size() ? linhas_[i] : PdaGps{};
    edtDirSincronizacao->setText(p.DIR_SINCRONIZACAO);
    ckbGpsAtivo->setChecked(p.GPS_ATIVO.trimmed() == u"S"_s);
    tckLeituraGPS->setValue(p.POSICAO_LEITURA_GPS);
    tckTransmGPS->setValue(p.POSICAO_TRANSM_GPS);
    rbZarErodud->setChecked(p.TIPO_MONITORAMENTO.trimmed() != u"E"_s);
    rbRovIduroziv->setChecked(p.TIPO_MONITORAMENTO.trimmed() == u"E"_s);
    AtualizaConsumoEnergia();
}

void TfrmCadastroPDAsGPS::AtualizaConsumoEnergia()
{
    const ConsumoEnergia c = ConsumoEnergiaGps(tckLeituraGPS->value(), tckTransmGPS->value());
    pgbConsumo->setValue(qMax(1, c.valor));
    const char *cor =
        c.cor == CorConsumo::Verde ? "green" : (c.cor == CorConsumo::Amarelo ? "yellow" : "red");
    pgbConsumo->setStyleSheet(
        u"QProgressBar::chunk { background-color: %1; }"_s.arg(QLatin1StringView(cor)));
    pgbConsumo->setProperty("cor", QLatin1StringView(cor).toString());
}

void TfrmCadastroPDAsGPS::habilita(bool edicao)
{
    editando_ = edicao;
    for (QWidget *w :
         std::initializer_list<QWidget *>{edtDirSincronizacao, ckbGpsAtivo, tckLeituraGPS,
                                          tckTransmGPS, rbZarErodud, rbRovIduroziv})
        w->setEnabled(edicao);
    grdPdas->setEnabled(!edicao);
    btnAlterar->setEnabled(!edicao && grdPdas->currentRow() >= 0);
    btnSalvar->setEnabled(edicao);
    btnCancelar->setEnabled(edicao);
}

void TfrmCadastroPDAsGPS::actAlterarExecute()
{
    if (editando_ || grdPdas->currentRow() < 0)
        return;
    const auto user = usuarioAtual();
    app::exigeDireitoRotina(conexao(), user.companyCode, user.userCode, SistemaAdmAfv(),
                            RotinaCadastroPdasGps(), app::Direito::Alterar);
    mostraLinha();
    habilita(true);
    stbPainel0->setText(u"Alterar"_s);
}

void TfrmCadastroPDAsGPS::actSalvarExecute()
{
    if (!editando_)
        return;
    PdaGps p = linhas_[grdPdas->currentRow()];
    p.DIR_SINCRONIZACAO = edtDirSincronizacao->text();
    p.GPS_ATIVO = ckbGpsAtivo->isChecked() ? u"S"_s : u"N"_s;
    p.POSICAO_LEITURA_GPS = tckLeituraGPS->value();
    p.POSICAO_TRANSM_GPS = tckTransmGPS->value();
    p.TIPO_MONITORAMENTO = rbRovIduroziv->isChecked() ? u"E"_s : u"V"_s;
    if (const auto m = ValidaPdaGps(p)) {
        MensagemSistema(*m, u"I"_s);
        (p.DIR_SINCRONIZACAO.trimmed().isEmpty() ? static_cast<QWidget *>(edtDirSincronizacao)
                                                 : tckLeituraGPS)
            ->setFocus();
        return;
    }
    const auto user = usuarioAtual();
    GravaPdaGps(conexao(), user.companyCode, user.userCode, p);
    const int linha = grdPdas->currentRow();
    habilita(false);
    PesquisaPdasGps();
    grdPdas->setCurrentCell(qMin(linha, grdPdas->rowCount() - 1), 0);
    habilita(false);
    stbPainel0->setText(u"Gravado"_s);
}

void TfrmCadastroPDAsGPS::actCancelarExecute()
{
    if (!editando_)
        return;
    habilita(false);
    mostraLinha();
    habilita(false);
    stbPainel0->setText(u"Cancelado"_s);
}

} // namespace tarvo::salesforce
