#include "nfe/ui/frm_impressao_danfe.h"

#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/pdf_output.h"
#include "framework/report/ry_pdf.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/period_validation.h"
#include "integrations/tracking_routines.h"
#include "nfe/danfe_routines.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const QString kI = QStringLiteral("I");

// A note without protocol is drawn in red.
class DelegateProtocolo : public QStyledItemDelegate {
public:
    DelegateProtocolo(int colunaProtocolo, QObject *parent)
        : QStyledItemDelegate(parent), coluna_(colunaProtocolo)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString protocolo =
            index.model()->index(index.row(), coluna_).data(Qt::EditRole).toString().trimmed();
        if (protocolo.isEmpty()) {
            option->palette.setColor(QPalette::Text, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

private:
    int coluna_;
};

QLineEdit *editNumero(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setMaxLength(9);
    e->setMaximumWidth(90);
    return e;
}

bool dataVazia(const QLineEdit *e)
{
    QString t = e->text();
    t.remove(QLatin1Char('/'));
    return t.trimmed().isEmpty();
}

QDateTime dataDoEdit(const QLineEdit *e)
{
    if (dataVazia(e))
        return QDateTime();
    const std::optional<QDate> d = lerDataBR(e->text());
    return d ? QDateTime(*d, QTime(0, 0)) : QDateTime();
}

} // namespace

TfrmImpressaoDANFE::TfrmImpressaoDANFE(TdmNFe &dm, StatusSefaz &status, QWidget *parent)
    : TfrmEtapaNFe(dm, status, parent), adosp_ConsNotas(nullptr, db::Dataset::Kind::Client)
{
    setObjectName(QStringLiteral("frmImpressaoDANFE"));
    setWindowTitle(Caption());

    saidas.impressora = [](const report::Document &d, const QString &impressora, int copias) {
        report::printDocument(d, impressora, copias);
    };
    saidas.tela = [this](const report::Document &d, const QString &titulo) {
        report::ShowPreview(d, titulo, this);
    };
    saidas.escolheArquivoUnico = [this](const QString &proposto) {
        return QFileDialog::getSaveFileName(this, lit("Arquivo PDF"), proposto,
                                            lit("Arquivo PDF (*.pdf)"));
    };

    actPesquisar->setEnabled(true);
    actPesquisar->setText(lit("&Pesquisar"));
    connect(actPesquisar, &QAction::triggered, this, [this] { actPesquisarExecute(); });
    actImprimir =
        criaAcaoTemplate(this, QStringLiteral("actImprimir"), lit("Imprimir"),
                         lit("Imprimir na Impressora"), QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(actImprimir, &QAction::triggered, this, [this] { actImprimirExecute(); });
    actImprimirTela = criaAcaoTemplate(this, QStringLiteral("actImprimirTela"), lit("Tela"), {},
                                       QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(actImprimirTela, &QAction::triggered, this, [this] { actImprimirTelaExecute(); });
    actLimparFiltros = criaAcaoTemplate(
        this, QStringLiteral("actLimparFiltros"), lit("&Limpar Filtros"),
        lit("Limpa filtros do período e intervalo de notas"), QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(actLimparFiltros, &QAction::triggered, this, [this] { actLimparFiltrosExecute(); });
    actAPI = criaAcaoTemplate(this, QStringLiteral("actAPI"), lit("Enviar NFs WEB"));
    connect(actAPI, &QAction::triggered, this, [this] { actAPIExecute(); });

    adosp_ConsNotas.setName(QStringLiteral("adosp_ConsNotas"));
    struct Coluna {
        const char *campo;
        db::FieldType tipo;
        int tamanho;
        const char *titulo;
        int largura; // 0: hidden
    };
    const Coluna colunas[] = {
        {"NF", db::FieldType::Integer, 0, "NF", 9},
        {"RAZAO_SOCIAL", db::FieldType::String, 50, "Cliente", 36},
        {"DT_EMISSAO", db::FieldType::DateTime, 0, "Data Emissão", 10},
        {"VR_NF", db::FieldType::Float, 0, "Valor Total", 12},
        {"CFOP", db::FieldType::String, 5, "CFOP", 5},
        {"NFE_PROTOCOLO_NFE", db::FieldType::String, 20, "Protocolo NFe", 16},
        {"NFE_DESC_TIPOEMISSAO", db::FieldType::String, 16, "Tipo Emissão", 13},
        {"NFE_TIPOEMISSAO", db::FieldType::String, 1, "", 0},
        {"COD_LANC", db::FieldType::Integer, 0, "", 0},
        {"SERIE", db::FieldType::String, 3, "", 0},
    };
    for (const Coluna &c : colunas) {
        db::Field &f = adosp_ConsNotas.addField(QString::fromLatin1(c.campo), c.tipo,
                                                db::FieldKind::Data, c.tamanho);
        f.SetDisplayLabel(lit(c.titulo));
        f.SetDisplayWidth(c.largura);
        f.SetVisible(c.largura > 0);
    }
    adosp_ConsNotas.FieldByName(QStringLiteral("DT_EMISSAO")).SetDisplayFormat(lit("dd/mm/yy"));
    adosp_ConsNotas.FieldByName(QStringLiteral("VR_NF")).SetDisplayFormat(lit("0.00"));

    auto *corpo = new QVBoxLayout(body());
    corpo->setContentsMargins(8, 4, 8, 4);
    criaFiltros(corpo);
    criaGrade(corpo);
    criaRodape(corpo);
}

TfrmImpressaoDANFE::~TfrmImpressaoDANFE() = default;

QString TfrmImpressaoDANFE::Caption()
{
    return lit(":: Impressão DANFE ::");
}

void TfrmImpressaoDANFE::criaFiltros(QVBoxLayout *corpo)
{
    QGridLayout *filtro = criaListasEmpresaFilial();
    connect(dblckFilial, qOverload<int>(&QComboBox::activated), this,
            [this] { dblckFilialClick(); });

    auto *grpTipo = new QGroupBox(lit("Tipo de Impressão"), body());
    grpTipo->setObjectName(QStringLiteral("grpTipoImpressao"));
    auto *tipo = new QHBoxLayout(grpTipo);
    rdbImpressao = new QRadioButton(lit("Impressão"), grpTipo);
    rdbImpressao->setObjectName(QStringLiteral("rdbImpressao"));
    rdbReimpressao = new QRadioButton(lit("Reimpressão"), grpTipo);
    rdbReimpressao->setObjectName(QStringLiteral("rdbReimpressao"));
    rdbImpressao->setChecked(true);
    tipo->addWidget(rdbImpressao);
    tipo->addWidget(rdbReimpressao);
    for (QRadioButton *r : {rdbImpressao, rdbReimpressao})
        connect(r, &QRadioButton::clicked, this, [this] { fechaPesquisa(); });
    filtro->addWidget(grpTipo, 0, 2, 2, 1);

    auto *grpCliente = new QGroupBox(lit("Filtro por"), body());
    grpCliente->setObjectName(QStringLiteral("grpFiltroPor"));
    auto *cliente = new QGridLayout(grpCliente);
    rdbRazaoSocial = new QRadioButton(lit("Razão Social"), grpCliente);
    rdbRazaoSocial->setObjectName(QStringLiteral("rdbRazaoSocial"));
    rdbNomeFantasia = new QRadioButton(lit("Nome Fantasia"), grpCliente);
    rdbNomeFantasia->setObjectName(QStringLiteral("rdbNomeFantasia"));
    rdbRazaoSocial->setChecked(true);
    for (QRadioButton *r : {rdbRazaoSocial, rdbNomeFantasia})
        connect(r, &QRadioButton::clicked, this, [this] { fechaPesquisa(); });
    edtCliente = new QLineEdit(grpCliente);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setMaxLength(100);
    cliente->addWidget(rdbRazaoSocial, 0, 0);
    cliente->addWidget(rdbNomeFantasia, 0, 1);
    cliente->addWidget(edtCliente, 1, 0, 1, 2);
    filtro->addWidget(grpCliente, 0, 3, 2, 1);

    auto *grpIntervalo = new QGroupBox(lit("Período e Intervalo de Notas"), body());
    grpIntervalo->setObjectName(QStringLiteral("grpIntervalo"));
    auto *intervalo = new QGridLayout(grpIntervalo);
    mskDtInicial = criaEditData(grpIntervalo, QStringLiteral("mskDtInicial"));
    mskDtFinal = criaEditData(grpIntervalo, QStringLiteral("mskDtFinal"));
    edtNFInicial = editNumero(grpIntervalo, "edtNFInicial");
    edtNFFinal = editNumero(grpIntervalo, "edtNFFinal");
    for (QLineEdit *e : {mskDtInicial, mskDtFinal})
        e->setMaximumWidth(90);
    edtSerie = new QLineEdit(grpIntervalo);
    edtSerie->setObjectName(QStringLiteral("edtSerie"));
    edtSerie->setMaxLength(5);
    edtSerie->setMaximumWidth(50);
    intervalo->addWidget(new QLabel(lit("Data Inicial"), grpIntervalo), 0, 0);
    intervalo->addWidget(mskDtInicial, 0, 1);
    intervalo->addWidget(new QLabel(lit("Data Final"), grpIntervalo), 0, 2);
    intervalo->addWidget(mskDtFinal, 0, 3);
    intervalo->addWidget(new QLabel(lit("NF Inicial"), grpIntervalo), 1, 0);
    intervalo->addWidget(edtNFInicial, 1, 1);
    intervalo->addWidget(new QLabel(lit("NF Final"), grpIntervalo), 1, 2);
    intervalo->addWidget(edtNFFinal, 1, 3);
    intervalo->addWidget(new QLabel(lit("Série"), grpIntervalo), 1, 4);
    intervalo->addWidget(edtSerie, 1, 5);
    connect(edtNFInicial, &QLineEdit::textEdited, edtNFFinal, &QLineEdit::setText);
    connect(mskDtInicial, &QLineEdit::textEdited, mskDtFinal, &QLineEdit::setText);
    filtro->addWidget(grpIntervalo, 2, 0, 1, 4);

    auto *botoes = new QVBoxLayout;
    btnPesquisar = BotaoDaAcao(actPesquisar, body(), "btnPesquisar");
    btnLimparFiltros = BotaoDaAcao(actLimparFiltros, body(), "btnLimparFiltros");
    botoes->addWidget(btnPesquisar);
    botoes->addWidget(btnLimparFiltros);
    botoes->addStretch(1);
    filtro->addLayout(botoes, 2, 4);
    filtro->setColumnStretch(3, 1);
    filtro->setColumnStretch(4, 0);
    corpo->addLayout(filtro);
}

void TfrmImpressaoDANFE::criaGrade(QVBoxLayout *corpo)
{
    wwdbgrdDANFE = new QTableView(body());
    wwdbgrdDANFE->setObjectName(QStringLiteral("wwdbgrdDANFE"));
    model_ = new db::DatasetModel(&adosp_ConsNotas, wwdbgrdDANFE);
    model_->setReadOnly(true);
    wwdbgrdDANFE->setModel(model_);
    wwdbgrdDANFE->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgrdDANFE->setSelectionMode(QAbstractItemView::SingleSelection);
    wwdbgrdDANFE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdDANFE->verticalHeader()->hide();
    wwdbgrdDANFE->setItemDelegate(
        new DelegateProtocolo(model_->columnOf(QStringLiteral("NFE_PROTOCOLO_NFE")), wwdbgrdDANFE));
    const int caractere = wwdbgrdDANFE->fontMetrics().averageCharWidth();
    for (int i = 0; i < model_->columnCount(); ++i)
        wwdbgrdDANFE->setColumnWidth(i, model_->fieldAt(i)->DisplayWidth() * caractere + 12);
    wwdbgrdDANFE->horizontalHeader()->setSectionsClickable(true);
    connect(wwdbgrdDANFE->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { OrdenaColuna(coluna); });
    corpo->addWidget(wwdbgrdDANFE, 1);
}

void TfrmImpressaoDANFE::criaRodape(QVBoxLayout *corpo)
{
    auto *rodape = new QHBoxLayout;
    chkImpIndividual = new QCheckBox(lit("Impressão Individual (Impressora)"), body());
    chkImpIndividual->setObjectName(QStringLiteral("chkImpIndividual"));
    chkImpMultiplaTela = new QCheckBox(lit("Impressão Múltipla (Tela)"), body());
    chkImpMultiplaTela->setObjectName(QStringLiteral("chkImpMultiplaTela"));
    chkImpMultiplaTela->setEnabled(false);
    rodape->addWidget(chkImpIndividual);
    rodape->addWidget(chkImpMultiplaTela);
    rodape->addStretch(1);
    auto *lblTotal = new QLabel(lit("Total de notas para impressão"), body());
    lblTotal->setObjectName(QStringLiteral("lblTotalNotas"));
    edtTotalNotas = new QLineEdit(body());
    edtTotalNotas->setObjectName(QStringLiteral("edtTotalNotas"));
    edtTotalNotas->setReadOnly(true);
    edtTotalNotas->setAlignment(Qt::AlignRight);
    edtTotalNotas->setMaximumWidth(70);
    edtTotalNotas->setText(QStringLiteral("0"));
    rodape->addWidget(lblTotal);
    rodape->addWidget(edtTotalNotas);
    corpo->addLayout(rodape);

    auto *botoes = new QHBoxLayout;
    btnEnviarAPI = BotaoDaAcao(actAPI, body(), "btnEnviarAPI");
    btnEnviarAPI->setVisible(false);
    btnImprimir = BotaoDaAcao(actImprimir, body(), "btnImprimir");
    btnTela = BotaoDaAcao(actImprimirTela, body(), "btnTela");
    botoes->addWidget(btnEnviarAPI);
    botoes->addStretch(1);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnTela);
    corpo->addLayout(botoes);
}

QString TfrmImpressaoDANFE::parametro(const char *coluna) const
{
    const db::Dataset &p = dm_.adodts_NFEParametros;
    if (!p.Active() || p.IsEmpty())
        return QString();
    const db::Field *f = p.FindField(QString::fromLatin1(coluna));
    return f ? f->AsString().trimmed() : QString();
}

void TfrmImpressaoDANFE::FormShow()
{
    preencheListas(filialDaEtapaAnterior());
    actPesquisarExecute();
    dblckEmpresa->setFocus();
    CarregaParametrosNFe(dm_, filialSelecionada());

    db::Database &db = dm_.adoconn();
    try {
        const QVariant mult = db.scalar(
            QStringLiteral("SELECT HAB_IMP_MULT_TELA FROM NF_PARAMETROS WHERE COD_EMP = ?"),
            {db::currentCompany()});
        chkImpMultiplaTela->setEnabled(mult.toString().trimmed().toUpper() == QLatin1String("S"));
    } catch (const std::exception &e) {
        MensagemSistema(lit("Erro ao realizar pesquisa de parâmetro de impressão múltipla do "
                            "DANFE! Msg. Org.:") +
                            errorMessage(e),
                        kI);
        return;
    }
    try {
        const auto p = integrations::PRC_INTEGRADORES_SOLICITA_PARAMETRO(
            db, db::currentCompany(), QStringLiteral("INTEGRADOR_ATIVO"), 0, 2);
        btnEnviarAPI->setVisible(p.PARAMETRO_OUTPUT.trimmed() == QLatin1String("S"));
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), kI);
    }
}

void TfrmImpressaoDANFE::FormClose()
{
    adosp_ConsNotas.Close();
    // The DANFE is the road's last step: the next one starts on its own branch.
    status_.valores.FilialEtapaNFe = 0;
}

void TfrmImpressaoDANFE::dblckFilialClick()
{
    actPesquisarExecute();
    CarregaParametrosNFe(dm_, filialSelecionada());
}

void TfrmImpressaoDANFE::fechaPesquisa()
{
    if (adosp_ConsNotas.Active())
        adosp_ConsNotas.Close();
}

bool TfrmImpressaoDANFE::ValidaFiltros()
{
    const auto recusa = [](QWidget *foco, const char *texto) {
        MensagemSistema(lit(texto), kI);
        foco->setFocus();
        return false;
    };
    if (!rdbImpressao->isChecked() && !rdbReimpressao->isChecked())
        return recusa(rdbImpressao, "Tipo de impressão deve ser selecionada!");
    if (!dataVazia(mskDtInicial) && !dataVazia(mskDtFinal) &&
        !ValidaPeriodo(mskDtInicial, mskDtFinal, QStringLiteral("S")))
        return false;
    const QString inicial = edtNFInicial->text().trimmed();
    const QString final = edtNFFinal->text().trimmed();
    if (inicial.isEmpty() && final.isEmpty())
        return true;
    if (inicial.isEmpty())
        return recusa(edtNFInicial, "Número de NF inicial deve ser informado!");
    if (final.isEmpty())
        return recusa(edtNFFinal, "Número de NF final deve ser informado!");
    if (inicial.toLongLong() == 0)
        return recusa(edtNFInicial, "Número de NF inicial deve ser diferente de 0!");
    if (final.toLongLong() == 0)
        return recusa(edtNFFinal, "Número de NF final deve ser diferente de 0!");
    if (edtSerie->text().trimmed().isEmpty())
        return recusa(edtSerie, "Informe a série!");
    return true;
}

void TfrmImpressaoDANFE::actPesquisarExecute()
{
    if (!ValidaFiltros())
        return;
    const QString cliente = edtCliente->text().trimmed();
    int consCli = 0;
    if (!cliente.isEmpty())
        consCli = rdbRazaoSocial->isChecked() ? 1 : rdbNomeFantasia->isChecked() ? 2 : 0;
    SP_NFE_CONSNOTAS_Args filtro;
    filtro.PCOD_EMP = empresaSelecionada();
    filtro.PCOD_DIV = filialSelecionada();
    filtro.PTIPO = rdbImpressao->isChecked() ? kI : QStringLiteral("R");
    filtro.PDT_INICIAL = dataDoEdit(mskDtInicial);
    filtro.PDT_FINAL = dataDoEdit(mskDtFinal);
    filtro.PNF_INICIAL = edtNFInicial->text().trimmed().toInt();
    filtro.PNF_FINAL = edtNFFinal->text().trimmed().toInt();
    filtro.PCONS_CLI = consCli;
    filtro.PNOME_CLI = cliente;
    const db::RowSet notas = SP_NFE_CONSNOTAS(dm_.adoconn(), filtro);

    if (!adosp_ConsNotas.Active())
        adosp_ConsNotas.CreateDataSet();
    adosp_ConsNotas.DisableControls();
    adosp_ConsNotas.EmptyDataSet();
    for (qsizetype i = 0; i < notas.size(); ++i) {
        adosp_ConsNotas.Append();
        for (int f = 0; f < adosp_ConsNotas.FieldCount(); ++f) {
            db::Field &field = adosp_ConsNotas.Fields(f);
            field.SetValue(notas.value(i, field.FieldName()));
        }
        adosp_ConsNotas.Post();
    }
    adosp_ConsNotas.First();
    adosp_ConsNotas.EnableControls();
    edtTotalNotas->setText(QString::number(notas.size()));
    if (isVisible())
        wwdbgrdDANFE->setFocus();
}

void TfrmImpressaoDANFE::actLimparFiltrosExecute()
{
    for (QLineEdit *e : {mskDtInicial, mskDtFinal, edtNFInicial, edtNFFinal, edtSerie})
        e->clear();
}

void TfrmImpressaoDANFE::OrdenaColuna(int coluna)
{
    if (!adosp_ConsNotas.Active() || adosp_ConsNotas.IsEmpty())
        return;
    model_->sort(coluna);
}

void TfrmImpressaoDANFE::actAPIExecute()
{
    if (QWidget *w = CriaFormPorNome(QStringLiteral("TfrmEnviaAPINFs"))) {
        w->setWindowModality(Qt::ApplicationModal);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
}

NotaDanfe TfrmImpressaoDANFE::notaAtual() const
{
    NotaDanfe n;
    n.empresa = empresaSelecionada();
    n.filial = filialSelecionada();
    n.codLanc = adosp_ConsNotas.FieldByName(QStringLiteral("COD_LANC")).AsInteger();
    n.nf = adosp_ConsNotas.FieldByName(QStringLiteral("NF")).AsInteger();
    n.serie = adosp_ConsNotas.FieldByName(QStringLiteral("SERIE")).AsString().trimmed();
    return n;
}

void TfrmImpressaoDANFE::CarregaDadosDANFE(int codLanc)
{
    NotaDanfe n = notaAtual();
    n.codLanc = codLanc;
    carregado_ = montaDanfe(dm_, n, [] {
        return ConfirmacaoSistema(lit("Logotipo da empresa não encontrado ou indisponível na "
                                      "rede! Deseja imprimir o DANFE sem o logotipo da empresa?"),
                                  QStringLiteral("N"));
    });
}

bool TfrmImpressaoDANFE::ValidaProtocolo(bool mensagens)
{
    const QString protocolo =
        adosp_ConsNotas.FieldByName(QStringLiteral("NFE_PROTOCOLO_NFE")).AsString().trimmed();
    const int tipo =
        adosp_ConsNotas.FieldByName(QStringLiteral("NFE_TIPOEMISSAO")).AsString().trimmed().toInt();
    if (tipo != 1)
        return true;
    if (protocolo.isEmpty()) {
        if (mensagens)
            MensagemSistema(
                lit("NFe não foi emitida em modo de contingência e está sem o registro de seu "
                    "protocolo na base de dados. Favor consultar NFe em ") +
                    EnderecoPortalNFe() +
                    lit(" e adicionar o protocolo à NFe manualmente através da rotina de "
                        "Manipulação de NF no ERP-Morvic."),
                QStringLiteral("E"));
        return false;
    }
    if (protocolo.size() < 15) {
        MensagemSistema(lit("Protocolo da NFe está menor que o exigido de acordo com o manual de "
                            "integração da NFe, exigido 15 caracteres."),
                        QStringLiteral("E"));
        return false;
    }
    if (protocolo.size() > 15) {
        MensagemSistema(lit("Protocolo da NFe está maior que o exigido de acordo com o manual de "
                            "integração da NFe, exigido 15 caracteres."),
                        QStringLiteral("E"));
        return false;
    }
    return true;
}

bool TfrmImpressaoDANFE::ImprimeDANFE(bool tela)
{
    if (!carregado_)
        return false;
    const DanfeMontado &m = *carregado_;
    if (!arquivoPDFAtual_.isEmpty()) {
        geraPdfDanfe(m.tipo, m.linhas, m.preparo, arquivoPDFAtual_, m.fontes);
        listaArquivosPDF_ << arquivoPDFAtual_;
        return true;
    }
    const report::Document d = imprimeDanfe(m.tipo, m.linhas, m.preparo, m.fontes);
    if (tela) {
        saidas.tela(d, m.preparo.nomeDocumento);
        return true;
    }
    const int copias = qMax(1, parametro("QTD_VIAS_DANFE").toInt());
    QString impressora;
    if (const db::Field *f = dm_.adodtsUsuario.Active()
                                 ? dm_.adodtsUsuario.FindField(QStringLiteral("CFG_PATHPRINTER_NF"))
                                 : nullptr)
        impressora = f->AsString().trimmed();
    saidas.impressora(d, impressora, copias);
    return true;
}

void TfrmImpressaoDANFE::AtualizaStatusImpresso(int empresa, int filial, int nf, int codLanc)
{
    SP_NFE_ATUALIZA_STATUS_PARA_DANFE_IMPRESSO(dm_.adoconn(), empresa, filial, codLanc, nf);
}

void TfrmImpressaoDANFE::marcaAtual()
{
    if (!rdbImpressao->isChecked())
        return;
    const NotaDanfe n = notaAtual();
    AtualizaStatusImpresso(n.empresa, n.filial, n.nf, n.codLanc);
}

void TfrmImpressaoDANFE::actImprimirExecute()
{
    if (!adosp_ConsNotas.Active()) {
        MensagemSistema(lit("Pesquisa deve ser efetuada antes de realizar a impressão do DANFE!"),
                        kI);
        return;
    }
    ProcessaImpressao(false);
}

void TfrmImpressaoDANFE::actImprimirTelaExecute()
{
    if (!adosp_ConsNotas.Active()) {
        MensagemSistema(lit("Pesquisa deve ser efetuada antes de realizar a impressão do DANFE!"),
                        kI);
        return;
    }
    ProcessaImpressao(true);
}

bool TfrmImpressaoDANFE::imprimeNotaAtual(bool tela, bool marca)
{
    const NotaDanfe n = notaAtual();
    CarregaDadosDANFE(n.codLanc);
    if (!ValidaProtocolo(true))
        return false;
    if (!ImprimeDANFE(tela))
        return false;
    if (marca && rdbImpressao->isChecked()) {
        AtualizaStatusImpresso(n.empresa, n.filial, n.nf, n.codLanc);
        actPesquisarExecute();
    }
    return true;
}

void TfrmImpressaoDANFE::ProcessaImpressao(bool tela)
{
    if (adosp_ConsNotas.IsEmpty()) {
        MensagemSistema(lit("Não existem notas fiscais para serem impressos seus DANFEs"), kI);
        return;
    }
    const bool multipla = chkImpMultiplaTela->isEnabled() && chkImpMultiplaTela->isChecked();
    if ((tela && !multipla) || (!tela && chkImpIndividual->isChecked())) {
        imprimeNotaAtual(tela, true);
        return;
    }
    if (tela) {
        imprimeUnicoArquivo();
        return;
    }
    imprimeTodasNaImpressora();
}

void TfrmImpressaoDANFE::imprimeUnicoArquivo()
{
    if (!report::TRyPDF::PDFtkInstalado()) {
        QString apelido;
        if (const db::Field *f = dm_.adodtsUsuario.Active()
                                     ? dm_.adodtsUsuario.FindField(QStringLiteral("APELIDO"))
                                     : nullptr)
            apelido = f->AsString().trimmed();
        MensagemSistema(apelido + lit(", o aplicativo PDFtk não está instalado na máquina e "
                                      "impossibilita o uso desta função! \nPor favor, contate o "
                                      "Suporte técnico para mais informações!"),
                        kI);
        return;
    }
    if (!ConfirmacaoSistema(lit("Deseja imprimir TODOS os DANFEs em um único arquivo?"),
                            QStringLiteral("N"))) {
        imprimeNotaAtual(true, false);
        return;
    }
    // Each run writes its notes into a folder of its own, kept until the merge succeeds.
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/tarvo-danfe-XXXXXX"));
    if (!pasta.isValid())
        throw Error(lit("Não foi possível criar a pasta dos DANFEs: ") + pasta.errorString());
    pasta.setAutoRemove(false);
    pastaPDF_ = pasta.path();
    listaArquivosPDF_.clear();
    QList<NotaDanfe> notas;
    adosp_ConsNotas.First();
    while (!adosp_ConsNotas.Eof()) {
        const NotaDanfe n = notaAtual();
        CarregaDadosDANFE(n.codLanc);
        if (!ValidaProtocolo(true)) {
            arquivoPDFAtual_.clear();
            return;
        }
        arquivoPDFAtual_ = QDir(pastaPDF_).filePath(nomeArquivoDanfe(n.nf, n.serie));
        const bool feito = ImprimeDANFE(true);
        arquivoPDFAtual_.clear();
        if (feito)
            notas << n;
        adosp_ConsNotas.Next();
    }
    const QString proposto =
        lit("DANFEs_") + QDate::currentDate().toString(QStringLiteral("dd_MM_yyyy")) + lit(".pdf");
    const QString escolhido = saidas.escolheArquivoUnico(proposto);
    if (escolhido.isEmpty()) {
        MensagemSistema(lit("Arquivo único não gerado. Os DANFEs de cada nota ficaram na pasta ") +
                            QDir::toNativeSeparators(pastaPDF_),
                        kI);
        return;
    }
    const QFileInfo destino(escolhido);
    try {
        report::TRyPDF::JuntaPDF(destino.fileName(), listaArquivosPDF_,
                                 destino.absolutePath() + QLatin1Char('/'));
    } catch (const std::exception &e) {
        MensagemSistema(lit("Não foi possível gerar o arquivo único: ") + errorMessage(e) +
                            lit("\nOs DANFEs de cada nota ficaram na pasta ") +
                            QDir::toNativeSeparators(pastaPDF_),
                        QStringLiteral("E"));
        return;
    }
    QDir(pastaPDF_).removeRecursively();
    // Only a merged file that exists marks its notes printed.
    if (rdbImpressao->isChecked())
        for (const NotaDanfe &n : notas)
            AtualizaStatusImpresso(n.empresa, n.filial, n.nf, n.codLanc);
    actPesquisarExecute();
}

bool TfrmImpressaoDANFE::confirmaImpressao(int nf, bool &continua)
{
    const QString numero = QString::number(nf);
    continua = true;
    const QString pergunta =
        lit("DANFE para a nota fiscal ") + numero + lit(" foi impresso corretamente?");
    if (ConfirmacaoSistema(pergunta, QStringLiteral("S")))
        return true;
    if (!ConfirmacaoSistema(lit("Deseja imprimir o DANFE da nota fiscal ") + numero +
                                lit(" novamente?"),
                            QStringLiteral("S"))) {
        continua = ConfirmacaoSistema(lit("Deseja continuar com o processo de impressão de DANFE "
                                          "para as outras notas fiscais?"),
                                      QStringLiteral("S"));
        return false;
    }
    if (!ValidaProtocolo(false) || !ImprimeDANFE(false))
        return false;
    if (ConfirmacaoSistema(pergunta, QStringLiteral("S")))
        return true;
    continua = ConfirmacaoSistema(
        lit("Processo de impressão do DANFE para a nota fiscal ") + numero +
            lit(" não foi concluído corretamente! Continuar com o processo de impressão do DANFE "
                "para as outras notas fiscais pendentes?"),
        QStringLiteral("S"));
    return false;
}

void TfrmImpressaoDANFE::imprimeTodasNaImpressora()
{
    if (adosp_ConsNotas.RecordCount() > 1 &&
        !ConfirmacaoSistema(lit("Deseja realmente imprimir TODOS os DANFEs?"), QStringLiteral("N")))
        return;
    const bool pergunta = parametro("HAB_IMP_AUTOMATICA_DANFE").toUpper() == QLatin1String("N");
    QList<NotaDanfe> impressas;
    bool ate_o_fim = true;
    adosp_ConsNotas.First();
    while (!adosp_ConsNotas.Eof()) {
        const NotaDanfe n = notaAtual();
        CarregaDadosDANFE(n.codLanc);
        if (ValidaProtocolo(false) && ImprimeDANFE(false)) {
            bool continua = true;
            if (!pergunta || confirmaImpressao(n.nf, continua))
                impressas << n;
            if (!continua) {
                ate_o_fim = false;
                break;
            }
        }
        adosp_ConsNotas.Next();
    }
    // Marked after the loop: marking searches nothing again while the rows are walked.
    if (rdbImpressao->isChecked())
        for (const NotaDanfe &n : impressas)
            AtualizaStatusImpresso(n.empresa, n.filial, n.nf, n.codLanc);
    if (ate_o_fim && rdbImpressao->isChecked())
        actPesquisarExecute();
}

} // namespace tarvo::nfe
