/*
 * Checks the products of a load against its orders by reading bar codes, for either an invoiced or
 * an open load, as faturada_ says. A lot or, for open loads, a search of loose orders fills
 * pedidos_; the current order fills produtos_; each reading is then matched to a product row,
 * given a quantity, checked against what is still missing and saved. After a save the products are
 * read again, so the quantities on screen come from the database. finalizado_ blocks readings,
 * clearing and finishing once the load is closed. Most row lookups use the grid's row number as
 * the index into these two row sets, so each grid has to be filled from its own set.
 */
#include "barcode/ui/frm_codebar_conf_car.h"

#include "barcode/balanca_rotina.h"
#include "barcode/captura_peso.h"
#include "barcode/expedicao/leitura_carga.h"
#include "barcode/pesagem_etiqueta.h"
#include "barcode/ui/frm_busca_etq_codebar.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/scanner_input_guard.h"
#include "logistics/ui/frm_pesq_cad_lot_ped2.h"
#include "sales/parametros_venda.h"
#include "sales/ui/etiquetas_volume.h"
#include "sales/ui/impressoes_lista_pedidos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <thread>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// The delivery sequence and the volumes are for open loads alone. Column 0 is therefore
// SEQ_ENTREGA in an open load and COD_PED in an invoiced one.
QList<ColunaGrade> colunasPedidos(bool faturada)
{
    QList<ColunaGrade> c;
    if (!faturada)
        c << ColunaGrade{u"SEQ_ENTREGA"_s, u"Sequência"_s, T::Inteiro};
    c << ColunaGrade{u"COD_PED"_s, u"Pedido"_s, T::Inteiro} << ColunaGrade{u"COD_CLI"_s, u"Cód.Cli"_s, T::Inteiro}
      << ColunaGrade{u"RAZAO_SOCIAL"_s, u"Cliente"_s, T::Texto};
    if (!faturada)
        c << ColunaGrade{u"VOLUME"_s, u"Volumes"_s, T::Texto};
    return c;
}

// The two bar-code columns are optional and shift those after them. An open load has 13 columns
// with them and 11 without; an invoiced one has 12 or 10. carregaProdutos relies on that
// difference, so a change here must keep the two counts apart.
QList<ColunaGrade> colunasProdutos(bool faturada, bool exibeBarras)
{
    QList<ColunaGrade> c{{u"COD_PROD"_s, u"Cód.Prod"_s, T::Texto}, {u"DESCRICAO"_s, u"Produto"_s, T::Texto},
                         {u"UNID"_s, u"Unid."_s, T::Texto}};
    if (exibeBarras)
        c << ColunaGrade{u"PROCODBAR"_s, u"Cód.Barras"_s, T::Texto}
          << ColunaGrade{u"PROCODBARPE"_s, u"Cód.Barras PE"_s, T::Texto};
    c << ColunaGrade{u"QTD_FORMATADA"_s, u"Qtd.Convertida"_s, T::Texto}
      << ColunaGrade{u"QTD"_s, u"Qtd.Solic."_s, T::Quantidade}
      << ColunaGrade{u"QTDCONF_FAT"_s, u"Qtd.Conf."_s, T::Quantidade}
      << ColunaGrade{u"SITUACAO"_s, u"Situação"_s, T::Texto}
      << ColunaGrade{u"PESO_EMBALAGEM"_s, u"Peso Embalagem"_s, T::Quantidade}
      << ColunaGrade{u"PE_QTD"_s, u"PE Qtd."_s, T::Quantidade};
    if (faturada)
        c << ColunaGrade{u"PERC_TOLERANCIA_FC"_s, u"% Toler."_s, T::Quantidade};
    else
        c << ColunaGrade{u"FATOR"_s, u"Fator"_s, T::Quantidade} << ColunaGrade{u"FATORUN"_s, u"Fator Unid."_s, T::Texto};
    return c;
}

QDoubleSpinBox *caixaPeso(QWidget *parent, const QString &nome)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(nome);
    // Decimals are set first because the maximum is rounded to them: with the default two,
    // 999999.999 would become 1000000.00.
    s->setDecimals(3);
    s->setMaximum(999999.999);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->setMaximumWidth(110);
    return s;
}

// Reads one column of the company's general parameters. A column name cannot be a bound value, so
// it is placed in the SQL text, and only names in this list get that far. A new parameter must be
// added here too; until then it reads as an empty string, which the callers take as not enabled.
QString parametroGeral(db::Database &db, const QString &coluna)
{
    static const QStringList permitidas{u"CTRL_SLD_ETQCODEBAR"_s, u"HAB_CODEBAR_CONF_ABE"_s,
                                        u"HAB_EDITAR_QTD_CONFABE"_s};
    if (!permitidas.contains(coluna))
        return {};
    return db.scalar(u"SELECT %1 FROM TPARAMETROS WHERE COD_EMP = ?"_s.arg(coluna), {db::currentCompany()})
        .toString()
        .trimmed();
}

} // namespace

// The company, user code and nickname that go with each write of this window. They are read at the
// time of the operation and not kept from when the window opened.
ConferenteCarga ConferenteAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {db::currentCompany(), u.userCode, u.nickname};
}

QString TfrmCodeBarConfCar::Caption()
{
    return u":: Conferência de Pedidos - Carregamento ::"_s;
}

// The kind of load is fixed for the life of the window. The three calls at the end depend on their
// order: montaTela creates the fields, leParametros shows, hides and fills them, and
// TipoPesquisaAlterado puts them in their starting state.
TfrmCodeBarConfCar::TfrmCodeBarConfCar(bool faturada, QWidget *parent)
    : QDialog(parent), db_(db::TRyApplicationContext::ADOConnection()), faturada_(faturada)
{
    setObjectName(faturada ? u"TfrmCodeBarConfCarFat"_s : u"TfrmCodeBarConfCarAbe"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    destinos = sales::DestinosEtiquetaPadrao();
    saidaVolumes = sales::SaidaEtiquetasVolumeUsuario(db_);
    // Weighs on the scale registered for this workstation and routine. A missing scale, a missing
    // driver or a failed read gives 0.0, which quantidadeDaLeitura takes as nothing weighed. The
    // scale is looked up at each weighing, so a new registration takes effect without reopening
    // the window.
    pesaBalanca = [this] {
        const std::optional<BalancaCadastrada> b =
            PesquisaBalancaRotina(db_, db::currentCompany(), u"UF_frmCodeBarConfCarAbe"_s, NomeComputador());
        if (!b) {
            MensagemSistema(u"Não há balança configurada para essa estação e rotina!\rNecessário realizar a"
                            " configuração em Parâmetros - Balanças"_s,
                            u"I"_s);
            return 0.0;
        }
        std::unique_ptr<ScaleDriver> driver = ConfiguraBalanca(*b);
        if (!driver)
            return 0.0;
        // The capture holds a bare pointer to the driver, so driver has to stay alive until the
        // weight is read. Its waits sleep on the calling thread, so the window does not respond
        // during them.
        CapturaPeso c{driver.get(), homePath(QString()),
                      [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }};
        try {
            return LePesoEtiqueta(c, b->MULTIPLICADOR);
        } catch (const Error &e) {
            MensagemSistema(u"ERRO ao obter peso da balança!\rMsg.Original: "_s + e.message(), u"E"_s);
            return 0.0;
        }
    };
    montaTela();
    leParametros();
    TipoPesquisaAlterado();
}

TfrmCodeBarConfCar::~TfrmCodeBarConfCar()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Creates the controls of both kinds of load; what does not apply is hidden and not left out, so
// the shared code can set the fields without testing for null.
void TfrmCodeBarConfCar::montaTela()
{
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *tipo = new QGroupBox(u"Tipo de Pesquisa"_s, this);
    auto *tl = new QVBoxLayout(tipo);
    rbLote = new QRadioButton(u"Lote de Digitação"_s, tipo);
    rbAvulsos = new QRadioButton(u"Pedidos Avulsos"_s, tipo);
    rbLote->setChecked(true);
    tl->addWidget(rbLote);
    tl->addWidget(rbAvulsos);
    tipo->setVisible(!faturada_);
    topo->addWidget(tipo);
    topo->addWidget(montaLote());
    topo->addWidget(montaAvulsos(), 1);
    layout->addLayout(topo);
    auto *grupoPed = new QGroupBox(faturada_ ? u"Pedidos"_s : u"Pedidos - <F2> foco nos pedidos"_s, this);
    auto *gp = new QVBoxLayout(grupoPed);
    grdPedidos = NovaGradeCodeBar(grupoPed, u"grdPedidos"_s, colunasPedidos(faturada_));
    grdPedidos->setMinimumHeight(70);
    // The load check's lists scroll their columns: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(grdPedidos);
    gp->addWidget(grdPedidos);
    layout->addWidget(grupoPed, 1);
    auto *grupoProd = new QGroupBox(faturada_ ? u"Produtos"_s : u"Produtos - <F3> foco nos produtos"_s, this);
    auto *gpr = new QVBoxLayout(grupoProd);
    grdProdutos = NovaGradeCodeBar(grupoProd, u"grdProdutos"_s, colunasProdutos(faturada_, true));
    grdProdutos->setMinimumHeight(100);
    ui::scrollsInsteadOfGrowing(grdProdutos);
    gpr->addWidget(grdProdutos);
    layout->addWidget(grupoProd, 2);
    layout->addWidget(montaIndicadores());
    grdProdutos->installEventFilter(this);
    grdPedidos->installEventFilter(this);
    // Connected after rbLote was ticked and after all fields exist, since the slot clears fields
    // that are created along the way. One button is enough: rbLote toggles both when it is chosen
    // and when the other one is.
    connect(rbLote, &QRadioButton::toggled, this, [this] { TipoPesquisaAlterado(); });
    // The products depend on the row alone, so moving between columns of an order does not read
    // them again.
    connect(grdPedidos, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (linha != anterior)
            carregaProdutos();
    });
    // The packaging weight follows the current product and overwrites a value typed by hand.
    // ProcessaLeitura counts on this when it selects the row before weighing.
    connect(grdProdutos, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (linha == anterior || !edtPesoEmbalagem)
            return;
        edtPesoEmbalagem->setValue(produtoValor(linha, u"PESO_EMBALAGEM"_s));
        ultimoTipo_ = -1;
    });
    resize(1180, 680);
}

QWidget *TfrmCodeBarConfCar::montaLote()
{
    grpLote = new QGroupBox(u"Lote de Digitação"_s, this);
    auto *g = new QGridLayout(grpLote);
    g->addWidget(new QLabel(u"Código"_s, grpLote), 0, 0);
    edtLote = new QLineEdit(grpLote);
    edtLote->setObjectName(u"edtLote"_s);
    // Nine digits at most, which always fit in the int that PesquisaLote converts to.
    edtLote->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtLote));
    edtLote->setMaximumWidth(90);
    g->addWidget(edtLote, 0, 1);
    btnPesqLote = new QPushButton(u"..."_s, grpLote);
    btnPesqLote->setObjectName(u"btnPesqLote"_s);
    btnPesqLote->setMaximumWidth(30);
    g->addWidget(btnPesqLote, 0, 2);
    g->addWidget(new QLabel(u"Itinerário"_s, grpLote), 1, 0);
    edtItinerario = new QLineEdit(grpLote);
    edtItinerario->setReadOnly(true);
    g->addWidget(edtItinerario, 1, 1, 1, 3);
    g->addWidget(new QLabel(u"Veículo"_s, grpLote), 2, 0);
    edtVeiculo = new QLineEdit(grpLote);
    edtVeiculo->setReadOnly(true);
    g->addWidget(edtVeiculo, 2, 1, 1, 3);
    btnFinaliza = new QPushButton(u"Finaliza Carregamento"_s, grpLote);
    btnFinaliza->setObjectName(u"btnFinaliza"_s);
    g->addWidget(btnFinaliza, 0, 3);
    lblFinalizado = new QLabel(grpLote);
    lblFinalizado->setObjectName(u"lblFinalizado"_s);
    lblFinalizado->setStyleSheet(u"color: red; font-weight: bold"_s);
    lblFinalizado->hide();
    g->addWidget(lblFinalizado, 3, 0, 1, 4);
    connect(edtLote, &QLineEdit::returnPressed, this, [this] { PesquisaLote(); });
    connect(btnFinaliza, &QPushButton::clicked, this, [this] { FinalizaCarregamento(); });
    // The search starts on closed lots for an invoiced load and on the others for an open one.
    // Leaving it without a lot keeps the load already on screen.
    connect(btnPesqLote, &QPushButton::clicked, this, [this] {
        logistics::TfrmPesqCadLotPed2 pesquisa(db_, this);
        pesquisa.ckbLotesFechados->setChecked(faturada_);
        pesquisa.exec();
        if (pesquisa.CodLote() > 0) {
            edtLote->setText(QString::number(pesquisa.CodLote()));
            PesquisaLote();
        }
    });
    return grpLote;
}

// Both dates start at the database's current day and the range applies to the delivery date unless
// changed. The itinerary list is filled later, in leParametros.
QWidget *TfrmCodeBarConfCar::montaAvulsos()
{
    grpAvulsos = new QGroupBox(u"Pedidos Avulsos"_s, this);
    auto *g = new QGridLayout(grpAvulsos);
    const QDate hoje = db::DataServidor(db_).date();
    g->addWidget(new QLabel(u"Data Inicial"_s, grpAvulsos), 0, 0);
    dtInicial = new QDateEdit(hoje, grpAvulsos);
    dtInicial->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtInicial->setCalendarPopup(true);
    g->addWidget(dtInicial, 0, 1);
    g->addWidget(new QLabel(u"Data Final"_s, grpAvulsos), 0, 2);
    dtFinal = new QDateEdit(hoje, grpAvulsos);
    dtFinal->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtFinal->setCalendarPopup(true);
    g->addWidget(dtFinal, 0, 3);
    rbEmissao = new QRadioButton(u"Data de Emissão"_s, grpAvulsos);
    rbEntrega = new QRadioButton(u"Data de Entrega"_s, grpAvulsos);
    rbEntrega->setChecked(true);
    g->addWidget(rbEmissao, 0, 4);
    g->addWidget(rbEntrega, 0, 5);
    g->addWidget(new QLabel(u"Código do Pedido"_s, grpAvulsos), 2, 0);
    edtPedido = new QLineEdit(grpAvulsos);
    edtPedido->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtPedido));
    g->addWidget(edtPedido, 2, 1);
    g->addWidget(new QLabel(u"Itinerário"_s, grpAvulsos), 2, 2);
    cbItinerario = new QComboBox(grpAvulsos);
    cbItinerario->setMinimumWidth(160);
    g->addWidget(cbItinerario, 2, 3);
    btnPesqPedidos = new QPushButton(u"Pesquisar pedidos"_s, grpAvulsos);
    btnPesqPedidos->setObjectName(u"btnPesqPedidos"_s);
    g->addWidget(btnPesqPedidos, 2, 4, 1, 2);
    connect(btnPesqPedidos, &QPushButton::clicked, this, [this] { PesquisaPedidosAvulsos(); });
    return grpAvulsos;
}

// Besides showing values, edtQuantidade carries state: it is disabled at rest, and being enabled
// means that the operator was asked, or chose, to type the quantity of the next reading.
QWidget *TfrmCodeBarConfCar::montaIndicadores()
{
    auto *grupo = new QGroupBox(faturada_ ? u"Indicadores"_s : u"Indicadores - <F4> Foco no Código de Barras"_s, this);
    auto *g = new QGridLayout(grupo);
    g->addWidget(new QLabel(u"Código de Barras"_s, grupo), 0, 0);
    edtLeitura = new QLineEdit(grupo);
    edtLeitura->setObjectName(u"edtLeitura"_s);
    edtLeitura->setMinimumWidth(200);
    g->addWidget(edtLeitura, 0, 1);
    lblEtiqueta_ = new QLabel(u"Etiqueta ZodeZev"_s, grupo);
    g->addWidget(lblEtiqueta_, 0, 2);
    edtEtiqueta = new QLineEdit(grupo);
    edtEtiqueta->setObjectName(u"edtEtiqueta"_s);
    edtEtiqueta->setMaxLength(38);
    edtEtiqueta->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,38}"_s), edtEtiqueta));
    edtEtiqueta->setMinimumWidth(300);
    g->addWidget(edtEtiqueta, 0, 3);
    btnPesqEtiqueta = new QPushButton(u"Pesquisar"_s, grupo);
    btnLimpaEtiqueta = new QPushButton(u"Limpar"_s, grupo);
    g->addWidget(btnPesqEtiqueta, 0, 4);
    g->addWidget(btnLimpaEtiqueta, 0, 5);
    auto *ultima = new QGroupBox(u"Última Conferência - Produto"_s, grupo);
    auto *ul = new QHBoxLayout(ultima);
    lblUltimoProduto = new QLabel(ultima);
    lblUltimoProduto->setObjectName(u"lblUltimoProduto"_s);
    lblUltimoProduto->setMinimumWidth(260);
    ul->addWidget(lblUltimoProduto, 1);
    ul->addWidget(new QLabel(u"Código de Barras"_s, ultima));
    edtUltimoCodigo = new QLineEdit(ultima);
    edtUltimoCodigo->setReadOnly(true);
    edtUltimoCodigo->setMinimumWidth(130);
    ul->addWidget(edtUltimoCodigo);
    ul->addWidget(new QLabel(u"Quantidade"_s, ultima));
    edtQuantidade = caixaPeso(ultima, u"edtQuantidade"_s);
    edtQuantidade->setEnabled(false);
    ul->addWidget(edtQuantidade);
    g->addWidget(ultima, 2, 0, 1, 6);
    // Created for both kinds of load because TipoPesquisaAlterado and the product row handler
    // write to them without testing the kind. An invoiced load just hides them.
    edtTara = caixaPeso(grupo, u"edtTara"_s);
    edtPesoEmbalagem = caixaPeso(grupo, u"edtPesoEmbalagem"_s);
    if (!faturada_) {
        g->addWidget(new QLabel(u"Tara da Balança"_s, grupo), 1, 0);
        g->addWidget(edtTara, 1, 1);
        g->addWidget(new QLabel(u"Peso da Embalagem"_s, grupo), 1, 2);
        g->addWidget(edtPesoEmbalagem, 1, 3);
    } else {
        edtTara->hide();
        edtPesoEmbalagem->hide();
        lblEtiqueta_->hide();
    }
    auto *dicas = new QHBoxLayout;
    dicas->addWidget(new QLabel(faturada_ ? u"<F12> Limpa Peso"_s : u"<F12> Limpa Item"_s, grupo));
    lblEditaQtd = new QLabel(u"<F10> Edita Qtd Item"_s, grupo);
    lblEditaQtd->hide();
    dicas->addWidget(lblEditaQtd);
    dicas->addStretch(1);
    btnEtiquetas = new QPushButton(u"Etiquetas"_s, grupo);
    btnEtiquetas->setObjectName(u"btnEtiquetas"_s);
    btnEtiquetas->setVisible(!faturada_);
    dicas->addWidget(btnEtiquetas);
    auto *info = new QPushButton(u"?"_s, grupo);
    info->setMaximumWidth(28);
    info->setVisible(!faturada_);
    dicas->addWidget(info);
    g->addLayout(dicas, 3, 0, 1, 6);
    connect(edtLeitura, &QLineEdit::returnPressed, this, [this] { ProcessaLeitura(); });
    connect(edtEtiqueta, &QLineEdit::returnPressed, this, [this] { ConfereEtiqueta(); });
    connect(btnLimpaEtiqueta, &QPushButton::clicked, this, [this] {
        edtEtiqueta->clear();
        edtEtiqueta->setFocus();
    });
    connect(btnPesqEtiqueta, &QPushButton::clicked, this, [this] { PesquisaEtiquetas(); });
    connect(btnEtiquetas, &QPushButton::clicked, this, [this] { ImprimeEtiquetas(); });
    connect(info, &QPushButton::clicked, this, [] {
        MensagemSistema(u"\"Peso da embalagem\": originado do cadastro do produto.\r\rPara pesagem, necessário"
                        " que o produto possua setor de balança em seu cadastro."_s,
                        u"I"_s);
    });
    // Second half of a typed quantity in an invoiced load. The first reading opened this box and
    // left the code in edtLeitura; once a quantity above 0 is entered and confirmed, the same code
    // is processed again, and this time the quantity is taken from here. The test on isEnabled
    // leaves out values set by code in the closed box.
    connect(edtQuantidade, &QDoubleSpinBox::editingFinished, this, [this] {
        if (faturada_ && edtQuantidade->isEnabled() && edtQuantidade->value() > 0 && linhaProduto() >= 0 &&
            ConfirmacaoSistema(u"Você confirma que serão lidos %1 unidades do produto %2 ?"_s.arg(
                                   TextoQuantidadeCodeBar(edtQuantidade->value()),
                                   produtoCampo(linhaProduto(), u"DESCRICAO"_s).trimmed()),
                               u"S"_s))
            ProcessaLeitura();
    });
    return grupo;
}

// Reads the company's settings once, when the window opens, so later changes need a new window.
// The bar-code settings come from the row with the lowest branch code; with no row, the texts stay
// blank and the time 0.
void TfrmCodeBarConfCar::leParametros()
{
    const int empresa = db::currentCompany();
    QSqlQuery p = db_.exec(u"SELECT EXIBE_CODBARRA_TELA, COLET_OBRIGA_USO_COLETOR, COLET_TEMPO_DIGITACAO"
                           " FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? ORDER BY COD_DIV LIMIT 1"_s,
                           {empresa});
    QString exibe, obriga;
    int tempo = 0;
    if (p.next()) {
        exibe = p.value(0).toString().trimmed();
        obriga = p.value(1).toString().trimmed();
        tempo = p.value(2).toInt();
    }
    if (exibe == u"N"_s) {
        delete grdProdutos->model();
        const QList<ColunaGrade> c = colunasProdutos(faturada_, false);
        grdProdutos->setColumnCount(int(c.size()));
        QStringList t;
        for (const ColunaGrade &col : c)
            t << col.titulo;
        grdProdutos->setHorizontalHeaderLabels(t);
    }
    // An invoiced load ends here: the label fields and the loose orders are hidden, and the
    // open-load settings below keep their initial values. The guard on the reading field is
    // created only where the use of a reader is compulsory, with 100 when no positive time is set.
    if (faturada_) {
        edtEtiqueta->hide();
        btnPesqEtiqueta->hide();
        btnLimpaEtiqueta->hide();
        grpAvulsos->hide();
        if (obriga == u"S"_s)
            guarda_ = new ui::GuardaLeitorCodigoBarras(edtLeitura, tempo > 0 ? tempo : 100);
        return;
    }
    ctrlSaldo_ = parametroGeral(db_, u"CTRL_SLD_ETQCODEBAR"_s);
    habEtiqueta_ = parametroGeral(db_, u"HAB_CODEBAR_CONF_ABE"_s);
    editaQtd_ = parametroGeral(db_, u"HAB_EDITAR_QTD_CONFABE"_s);
    qtdDigitada_ = sales::ParametrosVenda::le(db_).HAB_BAIXASLD_ETIQCODEBAR_VIAFAT.trimmed();
    // The label fields appear only when label checking is on. The <F10> hint needs it off and
    // quantity editing on. keyPressEvent tests whether that hint is visible, so this line also
    // decides whether the key works.
    const bool comEtiqueta = habEtiqueta_ == u"S"_s;
    edtEtiqueta->setVisible(comEtiqueta);
    lblEtiqueta_->setVisible(comEtiqueta);
    btnPesqEtiqueta->setVisible(comEtiqueta);
    btnLimpaEtiqueta->setVisible(comEtiqueta);
    lblEditaQtd->setVisible(!comEtiqueta && editaQtd_ == u"S"_s);
    // The first entry has no value behind it, which PesquisaPedidosAvulsos turns into no itinerary
    // filter.
    cbItinerario->addItem(QString(), QVariant());
    QSqlQuery it = db_.exec(u"SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? ORDER BY ITNDES"_s,
                            {empresa});
    while (it.next())
        cbItinerario->addItem(it.value(1).toString(), it.value(0));
}

// Returns the window to its starting state, both on opening and whenever the kind of search
// changes. An invoiced load always searches by lot.
void TfrmCodeBarConfCar::TipoPesquisaAlterado()
{
    const bool lote = faturada_ || rbLote->isChecked();
    grpLote->setVisible(lote);
    grpAvulsos->setVisible(!lote);
    fechaListas();
    edtTara->setValue(0);
    edtPesoEmbalagem->setValue(0);
    lblFinalizado->hide();
    edtLote->clear();
    edtItinerario->clear();
    edtVeiculo->clear();
    const QDate hoje = db::DataServidor(db_).date();
    dtInicial->setDate(hoje);
    dtFinal->setDate(hoje);
    rbEntrega->setChecked(true);
    cbItinerario->setCurrentIndex(0);
    edtPedido->clear();
    finalizado_ = false;
    aplicaFinalizado();
}

// The row sets are emptied before the grids. Removing rows can fire the row-change handlers, which
// then find no list and read 0 or an empty text instead of looking up a row that is gone.
void TfrmCodeBarConfCar::fechaListas()
{
    pedidos_ = {};
    produtos_ = {};
    grdPedidos->setRowCount(0);
    grdProdutos->setRowCount(0);
}

// Brings the fields in line with finalizado_ and has to be called after each change to it. The
// methods test the flag as well, because the <F12> key does not depend on these controls.
void TfrmCodeBarConfCar::aplicaFinalizado()
{
    edtLeitura->setEnabled(!finalizado_);
    edtEtiqueta->setEnabled(!finalizado_);
    btnFinaliza->setEnabled(!finalizado_);
}

// Clears the previous load first, so a failed search leaves no orders of another lot on screen. A
// successful one shows the lot's data, loads its orders and then locks the window if the load is
// already finished.
void TfrmCodeBarConfCar::PesquisaLote()
{
    fechaListas();
    edtItinerario->clear();
    edtVeiculo->clear();
    lblFinalizado->hide();
    edtEtiqueta->clear();
    bool ok = false;
    // Text that is not a number ends the search quietly for an open load; for an invoiced one it
    // goes on with lot 0 and leaves the answer to LeLoteCarga.
    const int codigo = edtLote->text().trimmed().toInt(&ok);
    if (!ok && !faturada_)
        return;
    try {
        const std::optional<LoteCarga> lote = LeLoteCarga(db_, db::currentCompany(), ok ? codigo : 0, faturada_);
        if (!lote) {
            edtLote->clear();
            MensagemSistema(u"Lote não encontrado."_s, u"I"_s);
            btnPesqLote->setFocus();
            return;
        }
        edtItinerario->setText(lote->itinerario);
        edtVeiculo->setText(lote->veiculo);
        // Must be set before carregaPedidos, since the products of an invoiced load are read by
        // this lot. It is taken from the lot found and not from the text typed.
        loteAtual_ = lote->codLote;
        const db::RowSet pedidos = faturada_ ? PRC_ERP_CB_PEDLOTE(db_, db::currentCompany(), lote->codLote)
                                             : PRC_ERP_CB_CONF_CARREG_ABE(db_, {.PCOD_EMP = db::currentCompany(),
                                                                                .PCOD_LOTE = lote->codLote});
        if (pedidos.isEmpty()) {
            MensagemSistema(faturada_ ? u"Lote não possui pedidos finalizados. Por favor, finalize-os ou selecione"
                                        " outro lote."_s
                                      : u"Lote não possui pedidos. Por favor, adicione ou selecione outro lote."_s,
                            u"I"_s);
            btnPesqLote->setFocus();
            return;
        }
        carregaPedidos(pedidos);
        finalizado_ = lote->finalizado();
        aplicaFinalizado();
        // A finished load has its reading fields disabled, so the focus goes to the lot search or
        // the orders. Otherwise it goes to the label field when that is in use, because the label
        // comes before the bar code.
        if (finalizado_) {
            lblFinalizado->setText(u"Finalizado dia: %1. Pelo usuário: %2"_s.arg(
                lote->fim.toString(u"dd/MM/yyyy hh:mm:ss"_s), lote->usuarioFim.trimmed()));
            lblFinalizado->show();
            (faturada_ ? static_cast<QWidget *>(btnPesqLote) : grdPedidos)->setFocus();
        } else {
            (edtEtiqueta->isVisible() ? edtEtiqueta : edtLeitura)->setFocus();
        }
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar lote - Msg. Org: "_s + e.message(), u"E"_s);
    }
}

// Searches open orders without a lot. Equal dates are accepted and search a single day.
void TfrmCodeBarConfCar::PesquisaPedidosAvulsos()
{
    if (dtFinal->date() < dtInicial->date()) {
        MensagemSistema(u"A data inicial não pode ser maior que a data final!"_s, u"I"_s);
        dtInicial->setFocus();
        return;
    }
    fechaListas();
    finalizado_ = false;
    aplicaFinalizado();
    // With no lot, FinalizaCarregamento has nothing to close and returns at once for these orders.
    loteAtual_ = 0;
    try {
        bool ok = false;
        // A blank order number fails the conversion and is sent as no filter, not as order 0. The
        // date range is sent in either case.
        const int pedido = edtPedido->text().trimmed().toInt(&ok);
        const QVariant itin = cbItinerario->currentData();
        const db::RowSet pedidos = PRC_ERP_CB_CONF_CARREG_ABE(
            db_, {.PCOD_EMP = db::currentCompany(),
                  .PCOD_PED = ok ? std::optional(pedido) : std::nullopt,
                  .PITINERARIO = itin.isValid() ? std::optional(itin.toInt()) : std::nullopt,
                  .PTIPO_DATA = rbEmissao->isChecked() ? 0 : 1,
                  .PDT_INI = dtInicial->date(),
                  .PDT_FIM = dtFinal->date()});
        grdPedidos->setColumnHidden(0, true);
        if (pedidos.isEmpty()) {
            MensagemSistema(u"Não há pedidos em aberto com os filtros informados!"_s, u"I"_s);
            return;
        }
        carregaPedidos(pedidos);
        edtLeitura->setFocus();
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao pesquisar pedidos para conferência!\rMsg Orig.: "_s + e.message(), u"E"_s);
    }
}

void TfrmCodeBarConfCar::carregaPedidos(const db::RowSet &pedidos)
{
    pedidos_ = pedidos;
    grdPedidos->setColumnHidden(0, false);
    PreencheGradeCodeBar(grdPedidos, colunasPedidos(faturada_), pedidos_);
    if (!pedidos_.isEmpty())
        grdPedidos->setCurrentCell(0, 0);
    // Selecting row 0 gives no signal if the row number was already 0, and an empty list selects
    // nothing. The direct call makes sure the products belong to the new orders.
    carregaProdutos();
}

// Returns 0 when no order is selected or the list is closed; carregaProdutos treats that as
// nothing to read.
int TfrmCodeBarConfCar::pedidoAtual() const
{
    const int linha = grdPedidos->currentRow();
    return linha < 0 || pedidos_.columnIndex(u"COD_PED"_s) < 0 ? 0 : pedidos_.value(linha, u"COD_PED"_s).toInt();
}

int TfrmCodeBarConfCar::linhaProduto() const
{
    return grdProdutos->currentRow();
}

QString TfrmCodeBarConfCar::produtoCampo(int linha, const QString &campo) const
{
    // No list (closed, or between two loads) reads as empty.
    if (produtos_.columnIndex(campo) < 0)
        return {};
    return produtos_.value(linha, campo).toString();
}

// A column that the list does not have counts as 0. A list without PERC_TOLERANCIA_FC is thus
// checked with no tolerance, and one without LOCALIZA never goes to the scale.
double TfrmCodeBarConfCar::produtoValor(int linha, const QString &campo) const
{
    if (produtos_.columnIndex(campo) < 0)
        return 0;
    return produtos_.value(linha, campo).toDouble();
}

// Reads the current order's products again and colours their situation. It runs on each change of
// order and after each saved or cleared item. If the read fails, the list stays empty, and the
// methods that work on products do nothing.
void TfrmCodeBarConfCar::carregaProdutos()
{
    const int pedido = pedidoAtual();
    // Taken before the grid is emptied, which loses the current row. It is fitted to the new list
    // at the end: from row 5 to a list of three, the clamp selects row 2, and -1 becomes 0.
    const int antes = linhaProduto();
    produtos_ = {};
    grdProdutos->setRowCount(0);
    if (pedido <= 0)
        return;
    try {
        produtos_ = faturada_ ? PRC_ERP_CB_ITEMPEDLOTE(db_, db::currentCompany(), loteAtual_, pedido)
                              : PRC_ERP_CB_ITEMPEDLOTE_ABE(db_, db::currentCompany(), pedido);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar pedidos relacionados ao produto selecionado do Lote. Msg Orig.: "_s +
                            e.message(),
                        u"E"_s);
        return;
    }
    // The grid's column count is the only record of whether the bar codes are shown: it equals the
    // full set, or is two less.
    const bool exibe = grdProdutos->columnCount() == colunasProdutos(faturada_, true).size();
    const QList<ColunaGrade> colunas = colunasProdutos(faturada_, exibe);
    PreencheGradeCodeBar(grdProdutos, colunas, produtos_);
    // Looked up by name because its position moves: 8 with the bar-code columns and 6 without
    // them.
    const int cSit = int(std::find_if(colunas.begin(), colunas.end(),
                                      [](const ColunaGrade &c) { return c.campo == u"SITUACAO"_s; }) -
                         colunas.begin());
    // Green or red is worked out from the ordered and checked quantities and the tolerance, not
    // from the text in the column.
    for (int r = 0; r < grdProdutos->rowCount(); ++r)
        if (QTableWidgetItem *it = grdProdutos->item(r, cSit))
            it->setBackground(ConferidoNaTolerancia(produtoValor(r, u"QTD"_s), produtoValor(r, u"QTDCONF_FAT"_s),
                                                    produtoValor(r, u"PERC_TOLERANCIA_FC"_s))
                                  ? QColor(0, 192, 0)
                                  : QColor(255, 80, 80));
    if (grdProdutos->rowCount() > 0)
        grdProdutos->setCurrentCell(std::clamp(antes, 0, grdProdutos->rowCount() - 1), 0);
}

// The products a label may belong to, as numbers, for RecusaEtiquetaCargaAberta. Repeated products
// are repeated here too.
QList<int> TfrmCodeBarConfCar::produtosDoPedido() const
{
    QList<int> p;
    for (qsizetype i = 0; i < produtos_.size(); ++i)
        p << produtos_.value(i, u"COD_PROD"_s).toString().trimmed().toInt();
    return p;
}

void TfrmCodeBarConfCar::mostraUltima(const QString &descricao, const QString &codigo, bool erro)
{
    lblUltimoProduto->setText(descricao);
    lblUltimoProduto->setStyleSheet(erro ? u"color: red"_s : QString());
    edtUltimoCodigo->setText(codigo);
}

// Leaves the window ready for the next reading: code cleared, quantity back to 0 and closed. The
// typed label is kept, so it need not be read again.
void TfrmCodeBarConfCar::recusaLeitura(const QString &mensagem)
{
    MensagemSistema(mensagem, u"I"_s);
    edtLeitura->clear();
    edtQuantidade->setValue(0);
    edtQuantidade->setEnabled(false);
    edtLeitura->setFocus();
}

// Enter in the label field. If the label is accepted the focus moves on to the bar code; if
// refused, the text stays for correction. ProcessaLeitura repeats the check, because the label or
// the quantity may change before the next reading.
void TfrmCodeBarConfCar::ConfereEtiqueta()
{
    if (produtos_.isEmpty() || finalizado_)
        return;
    const QString r = RecusaEtiquetaCargaAberta(db_, db::currentCompany(), edtEtiqueta->text(), produtosDoPedido(),
                                                edtQuantidade->value());
    if (!r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        edtEtiqueta->setFocus();
        return;
    }
    etiquetaConferida_ = true;
    edtLeitura->setFocus();
}

// Works out how much one reading is worth. An empty result means stop: either the operator was
// already told why or the quantity is still to be typed. Zero or less means nothing was read, and
// the caller reports it. For open loads the order of the tests is the order of priority: the
// quantity asked for, the scale, the <F10> quantity, then the kind of code.
std::optional<double> TfrmCodeBarConfCar::quantidadeDaLeitura(int linha, const LeituraCarga &l)
{
    if (faturada_) {
        if (l.tipo == TipoLeituraCarga::Embalagem)
            return produtoValor(linha, u"PE_QTD"_s);
        if (produtoCampo(linha, u"HAB_CONF_MULT_QTD"_s).trimmed() != u"S"_s)
            return 1.0;
        // On the first pass the box is opened and the reading stops with its code still in
        // edtLeitura. Confirming the quantity runs the reading again, and that second pass finds
        // the box open with a value and takes it. Closing it afterwards makes the next reading ask
        // again.
        if (!edtQuantidade->isEnabled() || edtQuantidade->value() == 0) {
            edtQuantidade->setEnabled(true);
            edtQuantidade->setFocus();
            edtQuantidade->selectAll();
            return std::nullopt;
        }
        const double q = edtQuantidade->value();
        edtQuantidade->setEnabled(false);
        return q;
    }
    if (qtdDigitada_ == u"S"_s) {
        const std::optional<QString> t = PerguntaTexto(u"Quantidade"_s, u"Qtd. Conferida para o pedido:"_s);
        if (!t || t->trimmed().isEmpty()) {
            MensagemSistema(u"Digite uma quantidade conferida para o produto!"_s, u"I"_s);
            return std::nullopt;
        }
        const std::optional<double> digitada = ValorDigitado(*t);
        if (!digitada) {
            MensagemSistema(u"Qtd. Digitada está fora do Padrão permitido(0,000)!"_s, u"I"_s);
            return std::nullopt;
        }
        const double q = *digitada;
        edtQuantidade->setValue(q);
        // ProcessaLeitura checked the label against the quantity shown before the question, so the
        // check is repeated with the one just typed.
        if (!edtEtiqueta->text().trimmed().isEmpty()) {
            const QString r = RecusaEtiquetaCargaAberta(db_, db::currentCompany(), edtEtiqueta->text(),
                                                        produtosDoPedido(), q);
            if (!r.isEmpty()) {
                MensagemSistema(r, u"I"_s);
                return std::nullopt;
            }
        }
        return q;
    }
    // For a weighed product the tare and the packaging are taken off the scale's weight: 10.500
    // with a tare of 0.200 and packaging of 0.050 gives 10.250. No weight gives 0 without the
    // subtraction. The result can fall to zero or below when the deductions reach the weight, and
    // the caller then drops the reading.
    if (produtoValor(linha, u"LOCALIZA"_s) > 0) {
        const double peso = pesaBalanca ? pesaBalanca() : 0;
        return peso > 0 ? peso - edtTara->value() - edtPesoEmbalagem->value() : 0;
    }
    // An open box means that <F10> was pressed. Codes that carry their own weight ignore it and
    // use that weight.
    if (l.tipo != TipoLeituraCarga::Peso && editaQtd_ == u"S"_s && edtQuantidade->isEnabled())
        return edtQuantidade->value();
    switch (l.tipo) {
    case TipoLeituraCarga::Embalagem:
        return produtoValor(linha, u"PE_QTD"_s);
    case TipoLeituraCarga::Peso:
        return l.peso;
    // A unit code counts as the product's factor only if the factor is positive and has a unit: 12
    // with a unit gives 12, and 12 with a blank unit gives 1.
    default:
        return produtoValor(linha, u"FATOR"_s) > 0 && !produtoCampo(linha, u"FATORUN"_s).trimmed().isEmpty()
                   ? produtoValor(linha, u"FATOR"_s)
                   : 1.0;
    }
}

// The label required for a reading must have passed the earlier check, have 38 characters and
// exist; it must then belong to the product read, be open and have a balance. The first failed
// test gives the message. Only a missing label clears the field.
bool TfrmCodeBarConfCar::confereEtiquetaExigida(int linha)
{
    const QString codigo = edtEtiqueta->text().trimmed();
    QString recusa;
    const std::optional<EtiquetaConferencia> e =
        etiquetaConferida_ && codigo.size() == 38 ? LeEtiquetaConferencia(db_, db::currentCompany(), codigo)
                                                  : std::nullopt;
    if (!e) {
        recusa = u"Informe a Etiqueta ZodeZev para conferência!"_s;
        edtEtiqueta->clear();
    } else if (e->codProd != produtoCampo(linha, u"COD_PROD"_s).trimmed().toInt()) {
        recusa = u"Etiqueta ZodeZev não relacionada ao produto em conferência."_s;
    } else if (e->situacao != u"A"_s) {
        recusa = u"Etiqueta ZodeZev informada não está em aberto.\rLeitura cancelada!"_s;
    } else if (e->saldo <= 0) {
        recusa = u"Etiqueta ZodeZev informada não possui saldo.\rLeitura cancelada!"_s;
    }
    if (recusa.isEmpty())
        return true;
    recusaLeitura(recusa);
    // recusaLeitura leaves the focus on the bar code, so it is moved here, after that call, to the
    // label that needs correcting.
    edtEtiqueta->setFocus();
    return false;
}

// Handles one reading from code to saved quantity. Nothing is written until the code is matched,
// the quantity known, the item found to have room for it and, where required, the label accepted.
// Each earlier exit leaves the database as it was. In an invoiced load it may run twice for one
// code, the second time with the typed quantity.
void TfrmCodeBarConfCar::ProcessaLeitura()
{
    if (pedidos_.isEmpty() || produtos_.isEmpty() || finalizado_)
        return;
    const QString leitura = edtLeitura->text().trimmed();
    if (!faturada_ && pedidos_.value(grdPedidos->currentRow(), u"SITUACAO"_s).toString().trimmed() == u"F"_s) {
        MensagemSistema(u"Pedido finalizado, conferência não permitida!"_s, u"I"_s);
        return;
    }
    if (leitura.isEmpty())
        return;
    // 38 is the length of a label code, so a label read into the bar-code field is stopped here
    // before it can be matched to a product.
    if (leitura.size() == 38) {
        MensagemSistema(u"Código de barras não encontrado."_s, u"I"_s);
        edtQuantidade->setEnabled(false);
        return;
    }
    // The flag is decided anew for each reading. Without a label it is cleared, so one accepted
    // for an earlier reading cannot count for this one.
    if (!faturada_) {
        if (!edtEtiqueta->text().trimmed().isEmpty()) {
            const QString r = RecusaEtiquetaCargaAberta(db_, db::currentCompany(), edtEtiqueta->text(),
                                                        produtosDoPedido(), edtQuantidade->value());
            if (!r.isEmpty()) {
                MensagemSistema(r, u"I"_s);
                edtEtiqueta->setFocus();
                return;
            }
            etiquetaConferida_ = true;
        } else {
            etiquetaConferida_ = false;
        }
    }
    // Built in the order of produtos_, so that the row number returned by the classification is
    // also the row in produtos_ and in the grid.
    QList<ProdutoLeituraCarga> lista;
    for (qsizetype i = 0; i < produtos_.size(); ++i)
        lista.append({produtoCampo(int(i), u"COD_PROD"_s), produtoCampo(int(i), u"PROCODBAR"_s),
                      produtoCampo(int(i), u"PROCODBARPE"_s)});
    const LeituraCarga l = faturada_ ? ClassificaLeituraCargaFaturada(leitura, lista)
                                     : ClassificaLeituraCargaAberta(leitura, lista);
    if (l.tipo == TipoLeituraCarga::Nenhuma) {
        mostraUltima(u"Produto não relacionado no pedido selecionado."_s, leitura, true);
        edtQuantidade->setValue(0);
        edtQuantidade->setEnabled(false);
        edtLeitura->clear();
        return;
    }
    // Must come before the quantity is worked out: changing the row loads that product's packaging
    // weight, which is taken off the scale's weight.
    grdProdutos->setCurrentCell(l.linha, 0);
    ultimoTipo_ = int(l.tipo);
    const std::optional<double> quantidade = quantidadeDaLeitura(l.linha, l);
    if (!quantidade)
        return;
    // A weighed product in an open load skips this message, since pesaBalanca has its own for a
    // missing scale or a failed read.
    if (*quantidade <= 0) {
        if (faturada_ || produtoValor(l.linha, u"LOCALIZA"_s) <= 0)
            MensagemSistema(u"Não retornado quantidade na leitura."_s, u"I"_s);
        edtLeitura->clear();
        return;
    }
    mostraUltima(produtoCampo(l.linha, u"DESCRICAO"_s), leitura, false);
    edtQuantidade->setValue(*quantidade);
    // Marks a package code in an open load. The same flag goes to the limit check and to the save,
    // so both treat the reading alike.
    const bool pacote = !faturada_ && l.tipo == TipoLeituraCarga::Embalagem;
    if (!LeituraCabeNoItem(produtoValor(l.linha, u"QTD"_s), produtoValor(l.linha, u"QTDCONF_FAT"_s), *quantidade,
                           produtoValor(l.linha, u"PERC_TOLERANCIA_FC"_s), pacote)) {
        recusaLeitura(u"Quantidade lida superior a quantidade restante para conferência do item."_s);
        return;
    }
    if (!faturada_ && habEtiqueta_ == u"S"_s && !confereEtiquetaExigida(l.linha))
        return;
    const ConferenteCarga quem = ConferenteAtual();
    QString erro;
    if (faturada_) {
        erro = GravaLeituraCargaFaturada(db_, quem, {loteAtual_, pedidoAtual(), produtoCampo(l.linha, u"COD_PROD"_s),
                                                     *quantidade, leitura});
    } else {
        LeituraCargaAberta la;
        la.pedido = pedidoAtual();
        la.item = int(produtoValor(l.linha, u"ITEM"_s));
        la.codProd = produtoCampo(l.linha, u"COD_PROD"_s);
        la.quantidade = *quantidade;
        la.pacote = pacote;
        la.leitura = leitura;
        // The label goes along only if it was accepted for this reading; otherwise the text is
        // empty.
        la.etiqueta = etiquetaConferida_ ? edtEtiqueta->text().trimmed() : QString();
        la.controlaSaldoEtiqueta = ctrlSaldo_ == u"S"_s;
        la.codigoProduto = l.tipo == TipoLeituraCarga::Peso || l.tipo == TipoLeituraCarga::CodigoInterno;
        erro = GravaLeituraCargaAberta(db_, quem, la);
    }
    // An empty text means saved. On failure the code is cleared and the product list is not read
    // again.
    if (!erro.isEmpty()) {
        MensagemSistema((faturada_ ? u"Erro ao gravar dados da leitura de peso. Msg Orig.: "_s
                                   : u"ERRO ao gravar dados da leitura de peso.\rMsg Orig.: "_s) +
                            erro,
                        u"E"_s);
        edtLeitura->clear();
        return;
    }
    depoisDaLeitura(l.linha);
}

// Runs after the reading is saved, so a failed print is reported but does not undo it. The label
// has to be printed before the reload and the reset below, because it uses the quantity still in
// the box and the item number of the row as it was read.
void TfrmCodeBarConfCar::depoisDaLeitura(int linha)
{
    edtQuantidade->setEnabled(false);
    if (!faturada_ && produtoValor(linha, u"LOCALIZA"_s) > 0) {
        try {
            logistics::ImprimeEtiquetaPesoItem(db_, pedidos_.value(grdPedidos->currentRow(), u"COD_DIV"_s).toInt(),
                                               pedidoAtual(), 0, u"I"_s, edtQuantidade->value(),
                                               int(produtoValor(linha, u"ITEM"_s)), destinos);
        } catch (const Error &e) {
            MensagemSistema(u"ERRO ao imprimir etiqueta! Verifique o layout no menu Vendas - Processos - Layout"
                            " Etiquetas\rMsg.Original : "_s +
                                e.message(),
                            u"E"_s);
        }
    }
    carregaProdutos();
    edtLeitura->clear();
    edtQuantidade->setValue(0);
    edtLeitura->setFocus();
    // Returns to the product just read, if the new list still reaches that row.
    if (linha < grdProdutos->rowCount())
        grdProdutos->setCurrentCell(linha, 0);
}

// Discards what was checked for the current product of the current order, after a question. In an
// open load, the label balance setting goes along with the request. The list is read again even
// after an error, so the screen shows what the database holds.
void TfrmCodeBarConfCar::LimpaItem()
{
    const int linha = linhaProduto();
    if (produtos_.isEmpty() || finalizado_ || linha < 0)
        return;
    if (!ConfirmacaoSistema(u"Deseja limpar o item %1 ?"_s.arg(produtoCampo(linha, u"DESCRICAO"_s).trimmed()),
                            u"N"_s))
        return;
    const ConferenteCarga quem = ConferenteAtual();
    const QString erro = faturada_ ? LimpaItemCargaFaturada(db_, quem, pedidoAtual(), produtoCampo(linha, u"COD_PROD"_s))
                                   : LimpaItemCargaAberta(db_, quem, pedidoAtual(), produtoCampo(linha, u"COD_PROD"_s),
                                                          ctrlSaldo_ == u"S"_s);
    if (!erro.isEmpty())
        MensagemSistema(u"Erro ao realizar limpeza da conferência do item. Msg Orig.: "_s + erro, u"E"_s);
    carregaProdutos();
    edtLeitura->clear();
    edtLeitura->setFocus();
}

// Closes the lot on screen after a question. It needs products in the list and a lot number above
// 0, so loose orders never get past the first test.
void TfrmCodeBarConfCar::FinalizaCarregamento()
{
    if (produtos_.isEmpty() || finalizado_ || loteAtual_ <= 0)
        return;
    if (!ConfirmacaoSistema(db::currentNickname() +
                                u" você tem certeza que todos os itens estão conferidos e você deseja finalizar o"
                                " carregamento?"_s,
                            u"N"_s))
        return;
    const ConferenteCarga quem = ConferenteAtual();
    // The barcode:: prefix is needed because this method has the same name and hides the function
    // that does the work.
    const QString erro = barcode::FinalizaCarregamento(db_, quem, loteAtual_, faturada_ ? 4 : 5);
    // Compared as a whole with the returned text, so the two wordings must stay identical. If one
    // changes, this case falls through to the general error message.
    const QString falta = u"Certifique-se de que as quantidades de todos os produtos dos lotes estão conferidos"
                          " antes de finalizar o carregamento"_s;
    if (erro == falta) {
        MensagemSistema(erro, u"E"_s);
        return;
    }
    if (!erro.isEmpty()) {
        MensagemSistema(u"Erro ao realizar finalização do carregamento. Msg Orig.: "_s + erro, u"E"_s);
        return;
    }
    MensagemSistema(u"Carregamento finalizado com sucesso!"_s, u"I"_s);
    // Searching the lot again reads its closing date and user from the database and locks the
    // window. The number is written back first because the field may have been edited since the
    // lot was loaded.
    edtLote->setText(QString::number(loteAtual_));
    PesquisaLote();
}

// Prints volume labels for all listed orders that have volumes, not just the current one. A blank
// or non-numeric volume counts as 0 and leaves the order out.
void TfrmCodeBarConfCar::ImprimeEtiquetas()
{
    QStringList marcas;
    QVariantList pedidos;
    for (qsizetype i = 0; i < pedidos_.size(); ++i)
        if (pedidos_.value(i, u"VOLUME"_s).toString().trimmed().toInt() > 0)
            pedidos << pedidos_.value(i, u"COD_PED"_s);
    // Without orders the IN list below would be empty, which is not valid SQL.
    if (pedidos.isEmpty())
        return;
    db::Dataset lista(db_);
    // One named parameter for each order: three orders give :P0, :P1, :P2. The loop that sets the
    // values uses the same numbering.
    for (qsizetype i = 0; i < pedidos.size(); ++i)
        marcas << u":P%1"_s.arg(i);
    // By their numbers, the company as an expression: never analysed, PostgreSQL may walk the
    // company's orders through a shallower index led by the company.
    lista.setSql(u"SELECT COD_PED FROM PV_PEDIDO WHERE %1 = :COD_EMP AND COD_PED IN (%2)"
                 " ORDER BY SEQ_ENTREGA, COD_PED"_s.arg(db::columnLeadingNoIndex(db_, u"COD_EMP"_s),
                                                        marcas.join(u", "_s)));
    lista.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    for (qsizetype i = 0; i < pedidos.size(); ++i)
        lista.ParamByName(u"P%1"_s.arg(i)).SetValue(pedidos[i]);
    lista.Open();
    sales::ImprimeEtiquetasVolumePedido(db_, lista, saidaVolumes);
}

// Opens the label search already filtered by the current product and with its results loaded. The
// chosen code is only written to the field; ProcessaLeitura checks it at the next reading.
void TfrmCodeBarConfCar::PesquisaEtiquetas()
{
    const int linha = linhaProduto();
    if (produtos_.isEmpty() || finalizado_ || linha < 0)
        return;
    TfrmBuscaEtqCodeBar busca(db_, this);
    busca.ProdutoInicial(produtoCampo(linha, u"COD_PROD"_s).trimmed().toInt());
    busca.actLocalizarExecute();
    busca.exec();
    if (!busca.EtiquetaEscolhida().isEmpty()) {
        edtEtiqueta->setText(busca.EtiquetaEscolhida());
        edtLeitura->setFocus();
    }
}

void TfrmCodeBarConfCar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The boxes take Enter themselves; no button is pressed by it.
        return;
    case Qt::Key_F2:
        if (!faturada_)
            grdPedidos->setFocus();
        return;
    case Qt::Key_F3:
        if (!faturada_)
            grdProdutos->setFocus();
        return;
    case Qt::Key_F4:
        if (!faturada_)
            edtLeitura->setFocus();
        return;
    case Qt::Key_F10:
        // Opens the quantity box for the next reading, starting at 0. If it is left at 0, a
        // reading that uses it has no quantity and is dropped with a message.
        if (!faturada_ && lblEditaQtd->isVisible() && !produtos_.isEmpty()) {
            edtQuantidade->setEnabled(true);
            edtQuantidade->setValue(0);
            edtQuantidade->setFocus();
        }
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// <F12> clears an item only while the products grid has the focus, so the key does nothing to the
// item from the bar-code or label field. Other keys, and those of the orders grid, go on
// unchanged.
bool TfrmCodeBarConfCar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdProdutos && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F12) {
        LimpaItem();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Empties the lists before the window goes, so that late row changes find no order and read
// nothing from the database.
void TfrmCodeBarConfCar::closeEvent(QCloseEvent *event)
{
    fechaListas();
    QDialog::closeEvent(event);
}

} // namespace tarvo::barcode
