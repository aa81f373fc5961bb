#include "nfe/ui/frm_distribuicao_nfe.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_modal_helpers.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/frm_distri_nfe_email_alt.h"
#include "nfe/ui/nfe_step_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

namespace {

// Notes not distributed yet are drawn in bold red.
class NotasDistribuicaoModel : public db::DatasetModel {
public:
    NotasDistribuicaoModel(db::Dataset *dataset, QObject *parent)
        : db::DatasetModel(dataset, parent)
    {
        setReadOnly(true);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if ((role == Qt::ForegroundRole || role == Qt::FontRole) && index.isValid() &&
            dataset()->Active() && naoDistribuida(index.row())) {
            if (role == Qt::ForegroundRole)
                return QColor(Qt::red);
            QFont negrito;
            negrito.setBold(true);
            return negrito;
        }
        return db::DatasetModel::data(index, role);
    }

private:
    bool naoDistribuida(int row) const
    {
        const db::Field *flag = dataset()->FindField(u"NFE_FLAG_DISTRIB"_s);
        return flag && dataset()->valueAt(row, *flag).toString().trimmed().isEmpty();
    }
};

QLabel *rotulo(const QString &texto, const QString &nome, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(nome);
    return l;
}

QLineEdit *campoNumero(const QString &nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), e));
    e->setMaximumWidth(110);
    return e;
}

QLineEdit *campoData(const QString &nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setInputMask(u"99/99/99; "_s);
    e->setMaximumWidth(80);
    return e;
}

} // namespace

TfrmDistribuicaoNfe::TfrmDistribuicaoNfe(TdmNFe &dm, QWidget *parent)
    : TfrmTempNewForm(parent), dm_(dm)
{
    setObjectName(u"frmDistribuicaoNfe"_s);
    setWindowTitle(Caption());
    // The template's record actions have no use here, and their shortcuts are not this window's.
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar,
                       actGrid, actLocalizar}) {
        a->setEnabled(false);
        a->setShortcut(QKeySequence());
    }
    exibePrompt = [](TfrmDistriNFeEmailAlt &prompt) { ui::ExibeFormModal(&prompt); };

    auto *corpo = new QVBoxLayout(body());
    corpo->setContentsMargins(6, 4, 6, 4);
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    tbsPesquisa = new QWidget(pgcPrincipal);
    tbsPesquisa->setObjectName(u"tbsPesquisa"_s);
    pgcPrincipal->addTab(tbsPesquisa, u"....&Pesquisa...."_s);
    corpo->addWidget(pgcPrincipal, 1);

    auto *pagina = new QVBoxLayout(tbsPesquisa);
    pagina->setContentsMargins(6, 6, 6, 6);
    pagina->addWidget(criaFiltros());
    pagina->addWidget(criaOpcoes());

    DBGrid1 = new QTableView(tbsPesquisa);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    model_ = new NotasDistribuicaoModel(&dm_.adodtsDistribuicaoNfe, DBGrid1);
    model_->setColumns({{u"NF"_s, u"NF"_s},
                        {u"SERIE"_s, u"Série"_s},
                        {u"DT_EMISSAO"_s, u"Data Emissão"_s},
                        {u"RAZAO_SOCIAL"_s, u"Destinatário"_s},
                        {u"CNPJ"_s, u"CNPJ"_s},
                        {u"NFE_CHAVEACESSO"_s, u"Chave de Acesso"_s},
                        {u"EMAIL_DESTINATARIO"_s, u"E-mail"_s}});
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { model_->setCurrentRow(atual.row()); });
    pagina->addWidget(DBGrid1, 1);

    auto *legenda = new QHBoxLayout;
    legenda->addWidget(rotulo(u"Item(ns) em"_s, u"lblLegenda1"_s, tbsPesquisa));
    QLabel *vermelho = rotulo(u"Vermelho"_s, u"lblLegenda2"_s, tbsPesquisa);
    vermelho->setStyleSheet(u"color: red; font-weight: bold;"_s);
    legenda->addWidget(vermelho);
    legenda->addWidget(rotulo(u": ainda não distribuído(s) ao(s) destinatário(s)"_s,
                              u"lblLegenda3"_s, tbsPesquisa));
    legenda->addStretch(1);
    pagina->addLayout(legenda);
    pagina->addWidget(criaRodape());
}

TfrmDistribuicaoNfe::~TfrmDistribuicaoNfe()
{
    dm_.adodtsDistribuicaoNfe.Close();
}

QString TfrmDistribuicaoNfe::Caption()
{
    return u":: Distribuição NFe ::"_s;
}

QWidget *TfrmDistribuicaoNfe::criaFiltros()
{
    auto *painel = new QWidget(tbsPesquisa);
    painel->setObjectName(u"pnlFiltros"_s);
    auto *grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);

    grade->addWidget(rotulo(u"Filial"_s, u"lblFilial"_s, painel), 0, 0);
    dblckFilial = new QComboBox(painel);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumContentsLength(40);
    connect(dblckFilial, &QComboBox::activated, this, [this] { filialAlterada(); });
    grade->addWidget(dblckFilial, 0, 1, 1, 3);

    auto *grpFiltro = new QGroupBox(painel);
    grpFiltro->setObjectName(u"grpFiltro"_s);
    auto *opcoes = new QHBoxLayout(grpFiltro);
    filtros_ = new QButtonGroup(grpFiltro);
    const struct {
        QRadioButton **radio;
        const char16_t *nome;
        const char16_t *texto;
        FiltroDistribuicao filtro;
    } radios[] = {{&rdbOpc1, u"rdbOpc1", u"NF", FiltroDistribuicao::NF},
                  {&rdbOpc2, u"rdbOpc2", u"Cliente", FiltroDistribuicao::Cliente},
                  {&rdbOpc3, u"rdbOpc3", u"Período", FiltroDistribuicao::Periodo},
                  {&rdbOpc4, u"rdbOpc4", u"Lote Digitação", FiltroDistribuicao::LoteDigitacao},
                  {&rdbOpc5, u"rdbOpc5", u"Rom.Carga", FiltroDistribuicao::RomaneioCarga},
                  {&rdbOpc6, u"rdbOpc6", u"Usuário", FiltroDistribuicao::Usuario}};
    for (const auto &r : radios) {
        *r.radio = new QRadioButton(QString::fromUtf16(r.texto), grpFiltro);
        (*r.radio)->setObjectName(QString::fromUtf16(r.nome));
        filtros_->addButton(*r.radio, int(r.filtro));
        opcoes->addWidget(*r.radio);
    }
    opcoes->addStretch(1);
    connect(filtros_, &QButtonGroup::idClicked, this,
            [this](int id) { selecionaFiltro(FiltroDistribuicao(id)); });
    grade->addWidget(grpFiltro, 1, 0, 1, 4);

    auto *entradas = new QHBoxLayout;
    lblIntIni = rotulo(u"Nº Inicial"_s, u"lblIntIni"_s, painel);
    edtIntIni = campoNumero(u"edtIntIni"_s, painel);
    lblIntFim = rotulo(u"Nº Final"_s, u"lblIntFim"_s, painel);
    edtIntFim = campoNumero(u"edtIntFim"_s, painel);
    lblSerie = rotulo(u"Série"_s, u"lblSerie"_s, painel);
    edtSerie = new QLineEdit(painel);
    edtSerie->setObjectName(u"edtSerie"_s);
    edtSerie->setMaxLength(3);
    edtSerie->setMaximumWidth(50);
    lblDatIni = rotulo(u"Dt. Inicial"_s, u"lblDatIni"_s, painel);
    mskDatIni = campoData(u"mskDatIni"_s, painel);
    lblDatFim = rotulo(u"Dt. Final"_s, u"lblDatFim"_s, painel);
    mskDatFim = campoData(u"mskDatFim"_s, painel);
    edtTxtPesquisa = new QLineEdit(painel);
    edtTxtPesquisa->setObjectName(u"edtTxtPesquisa"_s);
    btnPesq = new QPushButton(u"Pesquisar"_s, painel);
    btnPesq->setObjectName(u"btnPesq"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{
             lblIntIni, edtIntIni, lblIntFim, edtIntFim, lblSerie, edtSerie, edtTxtPesquisa,
             lblDatIni, mskDatIni, lblDatFim, mskDatFim, btnPesq})
        entradas->addWidget(w);
    entradas->addStretch(1);
    grade->addLayout(entradas, 2, 0, 1, 4);
    grade->setColumnStretch(3, 1);

    // Typing the initial number gives the final one the same; Enter in it searches.
    connect(edtIntIni, &QLineEdit::textEdited, this,
            [this](const QString &texto) { edtIntFim->setText(texto); });
    connect(edtIntFim, &QLineEdit::returnPressed, this, [this] { PesquisaNotas(false, true); });
    connect(btnPesq, &QPushButton::clicked, this, [this] { PesquisaNotas(false, true); });
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this,
            [this](const QString &texto) {
                const int cursor = edtTxtPesquisa->cursorPosition();
                edtTxtPesquisa->setText(texto.toUpper());
                edtTxtPesquisa->setCursorPosition(cursor);
            });
    edtTxtPesquisa->installEventFilter(this);
    return painel;
}

QWidget *TfrmDistribuicaoNfe::criaOpcoes()
{
    auto *painel = new QWidget(tbsPesquisa);
    painel->setObjectName(u"pnlOpcoes"_s);
    auto *linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    chkDistIndividual = new QCheckBox(u"Envio Individual"_s, painel);
    chkDistIndividual->setObjectName(u"chkDistIndividual"_s);
    chkDistIndividual->setChecked(true);
    chkNaoDistribuidos = new QCheckBox(u"Somente não distribuídos"_s, painel);
    chkNaoDistribuidos->setObjectName(u"chkNaoDistribuidos"_s);
    lblPDFDanfe = rotulo(u"- Arquivo XML e PDF DANFE"_s, u"lblPDFDanfe"_s, painel);
    lblPDFDanfe->setToolTip(u"DANFE apenas para NFs autorizadas"_s);
    linha->addWidget(chkDistIndividual);
    linha->addWidget(chkNaoDistribuidos);
    linha->addWidget(lblPDFDanfe);
    linha->addStretch(1);

    rdgTipoArquivo = new QGroupBox(u"Tipo de Arquivo"_s, painel);
    rdgTipoArquivo->setObjectName(u"rdgTipoArquivo"_s);
    auto *tipos = new QHBoxLayout(rdgTipoArquivo);
    tiposArquivo = new QButtonGroup(rdgTipoArquivo);
    const char16_t *textos[] = {u"Distribuição", u"XML (Original)", u"Cancelamento"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf16(textos[i]), rdgTipoArquivo);
        tiposArquivo->addButton(radio, i);
        tipos->addWidget(radio);
    }
    tiposArquivo->button(0)->setChecked(true);
    connect(tiposArquivo, &QButtonGroup::idClicked, this, [this] { PesquisaNotas(false, true); });
    linha->addWidget(rdgTipoArquivo);
    return painel;
}

QWidget *TfrmDistribuicaoNfe::criaRodape()
{
    auto *painel = new QWidget(tbsPesquisa);
    painel->setObjectName(u"pnlRodape"_s);
    auto *linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    ProgressBar1 = new QProgressBar(painel);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setMaximum(1);
    ProgressBar1->setValue(0);
    linha->addWidget(ProgressBar1, 1);

    btnRefazerArquivos = new QPushButton(u"Refazer Arquivo(s)"_s, painel);
    btnRefazerArquivos->setObjectName(u"btnRefazerArquivos"_s);
    connect(btnRefazerArquivos, &QPushButton::clicked, this, [this] { btnRefazerArquivosClick(); });
    linha->addWidget(btnRefazerArquivos);

    btnDistribuir = new QPushButton(u"&Distribuir"_s, painel);
    btnDistribuir->setObjectName(u"btnDistribuir"_s);
    btnDistribuir->setToolTip(u"Clique com botão Direito do mouse para mais opções"_s);
    connect(btnDistribuir, &QPushButton::clicked, this, [this] { btnDistribuirClick(); });
    poupDist = new QMenu(btnDistribuir);
    poupDist->setObjectName(u"poupDist"_s);
    poupDist->addAction(u"Cliente"_s, this, [this] { DistClienteClick(); })
        ->setObjectName(u"DistCliente"_s);
    poupDist->addAction(u"Alternativo-Parâmetro"_s, this, [this] { DistAlternativoClick(); })
        ->setObjectName(u"DistAlternativo"_s);
    poupDist->addAction(u"E-mail livre"_s, this, [this] { DistLivreClick(); })
        ->setObjectName(u"DistLivre"_s);
    btnDistribuir->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnDistribuir, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { poupDist->popup(btnDistribuir->mapToGlobal(p)); });
    linha->addWidget(btnDistribuir);
    return painel;
}

void TfrmDistribuicaoNfe::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    try {
        FormShow();
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

bool TfrmDistribuicaoNfe::eventFilter(QObject *watched, QEvent *event)
{
    // With "Cliente" every key released searches.
    if (watched == edtTxtPesquisa && event->type() == QEvent::KeyRelease &&
        filtro() == FiltroDistribuicao::Cliente)
        PesquisaNotas(false, true);
    return TfrmTempNewForm::eventFilter(watched, event);
}

void TfrmDistribuicaoNfe::FormShow()
{
    if (!dm_.adodts_NFEStatus.Active())
        dm_.adodts_NFEStatus.Open();
    PreencheFiliaisNFe(dm_.adoconn(), db::currentCompany(), dblckFilial);
    const int padrao = dm_.adodts_NFEStatus.IsEmpty()
                           ? 0
                           : dm_.adodts_NFEStatus.FieldByName(u"COD_DIV_PADRAO"_s).AsInteger();
    selecionaFilial(padrao);
    setTipoArquivo(TipoArquivoDistribuicao::Distribuicao);
    const QString hoje = QDate::currentDate().toString(u"dd/MM/yy"_s);
    mskDatIni->setText(hoje);
    mskDatFim->setText(hoje);
    selecionaFiltro(FiltroDistribuicao::Periodo);
}

void TfrmDistribuicaoNfe::filialAlterada()
{
    // A list of another branch's notes would go out with this branch's mail and folders.
    if (!chamador.silencioso)
        PesquisaNotas(true, false);
    bool anexa = false;
    if (filialSelecionada() != 0) {
        try {
            anexa = LeParametrosDistribuicao(dm_, db::currentCompany(), filialSelecionada())
                        .anexaDanfe;
        } catch (const std::exception &) {
            anexa = false; // a branch without NF-e parameters attaches nothing
        }
    }
    lblPDFDanfe->setVisible(anexa);
}

int TfrmDistribuicaoNfe::filialSelecionada() const
{
    return CodigoSelecionado(dblckFilial);
}

void TfrmDistribuicaoNfe::selecionaFilial(int filial)
{
    if (dblckFilial->count() == 0)
        PreencheFiliaisNFe(dm_.adoconn(), db::currentCompany(), dblckFilial);
    dblckFilial->setCurrentIndex(dblckFilial->findData(filial));
    filialAlterada();
}

TipoArquivoDistribuicao TfrmDistribuicaoNfe::tipoArquivo() const
{
    return TipoArquivoDistribuicao(std::max(0, tiposArquivo->checkedId()));
}

void TfrmDistribuicaoNfe::setTipoArquivo(TipoArquivoDistribuicao tipo)
{
    tiposArquivo->button(int(tipo))->setChecked(true);
}

FiltroDistribuicao TfrmDistribuicaoNfe::filtro() const
{
    const int id = filtros_->checkedId();
    return id < 1 ? FiltroDistribuicao::Periodo : FiltroDistribuicao(id);
}

void TfrmDistribuicaoNfe::selecionaFiltro(FiltroDistribuicao f)
{
    filtros_->button(int(f))->setChecked(true);
    // A caller that drives the window put the inputs there itself.
    if (chamador.silencioso)
        return;
    using F = FiltroDistribuicao;
    const bool numeros = f == F::NF;
    const bool soFinal = f == F::LoteDigitacao || f == F::RomaneioCarga;
    const bool datas = f == F::Periodo || f == F::Usuario;
    const bool texto = f == F::Cliente || f == F::Usuario;
    lblIntIni->setVisible(numeros);
    edtIntIni->setVisible(numeros);
    lblSerie->setVisible(numeros);
    edtSerie->setVisible(numeros);
    lblIntFim->setVisible(numeros || soFinal);
    edtIntFim->setVisible(numeros || soFinal);
    lblIntFim->setText(numeros ? u"Nº Final"_s
                               : f == F::LoteDigitacao ? u"Lote Digitação"_s : u"Rom.Carga"_s);
    lblDatIni->setVisible(datas);
    mskDatIni->setVisible(datas);
    lblDatFim->setVisible(datas);
    mskDatFim->setVisible(datas);
    edtTxtPesquisa->setVisible(texto);
    edtTxtPesquisa->setFixedWidth(f == F::Cliente ? 421 : 221);
    btnPesq->setVisible(f != F::Cliente);
    if (numeros) {
        edtIntIni->clear();
        edtIntFim->clear();
    } else if (soFinal) {
        edtIntFim->clear();
    }
    if (texto)
        edtTxtPesquisa->clear();
    PesquisaNotas(true, false);
    QWidget *primeiro = numeros ? edtIntIni
                        : soFinal ? edtIntFim
                        : texto   ? static_cast<QWidget *>(edtTxtPesquisa)
                                  : mskDatIni;
    primeiro->setFocus();
}

EntradasPesquisaDistribuicao TfrmDistribuicaoNfe::entradas() const
{
    EntradasPesquisaDistribuicao e;
    e.filtro = filtro();
    e.numeroInicial = edtIntIni->text();
    e.numeroFinal = edtIntFim->text();
    e.serie = edtSerie->text();
    e.dataInicial = mskDatIni->displayText();
    e.dataFinal = mskDatFim->displayText();
    e.texto = edtTxtPesquisa->text();
    e.somenteNaoDistribuidos = chkNaoDistribuidos->isChecked();
    e.tipo = tipoArquivo();
    return e;
}

QWidget *TfrmDistribuicaoNfe::campoDaFalha(const QString &nome) const
{
    return findChild<QWidget *>(nome);
}

bool TfrmDistribuicaoNfe::ValidaPesquisa()
{
    const std::optional<FalhaPesquisaDistribuicao> falha = nfe::ValidaPesquisa(entradas());
    if (!falha)
        return true;
    MensagemSistema(falha->mensagem, u"I"_s);
    if (QWidget *campo = campoDaFalha(falha->controle))
        campo->setFocus();
    return false;
}

void TfrmDistribuicaoNfe::PesquisaNotas(bool vazia, bool comFiltros)
{
    dm_.adodtsDistribuicaoNfe.Close();
    if (comFiltros && !chamador.silencioso && !ValidaPesquisa())
        return;
    try {
        nfe::PesquisaNotas(dm_, db::currentCompany(), filialSelecionada(), vazia, comFiltros,
                           entradas());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    ProgressBar1->setMaximum(std::max(1, dm_.adodtsDistribuicaoNfe.RecordCount()));
    ProgressBar1->setValue(0);
    DBGrid1->resizeColumnsToContents();
    if (model_->currentRow() >= 0)
        DBGrid1->selectRow(model_->currentRow());
}

void TfrmDistribuicaoNfe::mostraStatus(const QString &texto)
{
    stbPainel0->setText(texto);
    stbPainel0->repaint();
}

void TfrmDistribuicaoNfe::DistribuiNFe(ModoDistribuicao modo, const QString &endereco,
                                       const QString &mensagem)
{
    PedidoDistribuicao pedido;
    pedido.empresa = db::currentCompany();
    pedido.filial = filialSelecionada();
    pedido.modo = modo;
    pedido.enderecos = endereco;
    pedido.mensagem = mensagem;
    pedido.individual = chkDistIndividual->isChecked();
    pedido.tipo = tipoArquivo();

    AmbienteDistribuicao ambiente;
    ambiente.status = [this](const QString &texto) { mostraStatus(texto); };
    ambiente.danfe = geraPdfDanfe;
    ambiente.opcoesEmail = opcoesEmail;
    ambiente.chamador = chamador;
    ambiente.chamador.notaFeita = [this](int feitas) {
        ProgressBar1->setValue(feitas);
        if (chamador.notaFeita)
            chamador.notaFeita(feitas);
    };
    ultimoResultado = nfe::DistribuiNFe(dm_, pedido, ambiente);
    if (!chamador.silencioso || !ultimoResultado.falha.isEmpty()) {
        // A run driven from outside says nothing but the failure that stopped it.
        const FimDistribuicao fim = MensagemFimDistribuicao(pedido, ultimoResultado);
        if (!fim.texto.isEmpty())
            MensagemSistema(fim.texto, fim.tipo);
    }
    ProgressBar1->setValue(0);
    model_->setCurrentRow(dm_.adodtsDistribuicaoNfe.RecNo() - 1);
}

void TfrmDistribuicaoNfe::btnDistribuirClick()
{
    DistribuiNFe(ModoDistribuicao::Cliente, QString(), QString());
}

void TfrmDistribuicaoNfe::DistClienteClick()
{
    DistribuiNFe(ModoDistribuicao::Cliente, QString(), QString());
}

void TfrmDistribuicaoNfe::DistAlternativoClick()
{
    DistribuiNFe(ModoDistribuicao::Alternativo, QString(), QString());
}

void TfrmDistribuicaoNfe::DistLivreClick()
{
    auto prompt = std::make_unique<TfrmDistriNFeEmailAlt>();
    exibePrompt(*prompt);
    if (prompt->Confirmado)
        DistribuiNFe(ModoDistribuicao::Livre, prompt->email(), prompt->mensagem());
}

void TfrmDistribuicaoNfe::btnRefazerArquivosClick()
{
    db::Dataset &lista = dm_.adodtsDistribuicaoNfe;
    if (!lista.Active() || lista.IsEmpty()) {
        MensagemSistema(u"Não existe pesquisa para realizar esta operação!"_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja recriar o(s) XML(s) de Distribuição, conforme pesquisa "
                            "realizada?"_s,
                            u"N"_s))
        return;
    ResultadoRefazer r;
    try {
        r = RefazArquivosDistribuicao(dm_, db::currentCompany(), filialSelecionada(),
                                      dblckFilial->currentText());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    for (const QString &falha : r.falhasDeLog)
        MensagemSistema(falha, u"E"_s);
    MensagemSistema(u"Operação realizada com sucesso!"_s, u"I"_s);
}

} // namespace tarvo::nfe
