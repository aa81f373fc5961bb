#include "collection/ui/frm_carteira_cobranca.h"

#include "collection/carteira_cobranca.h"
#include "collection/ui/ajuda_carteira_cobranca.h"
#include "collection/ui/ajuda_dado_config.h"
#include "collection/ui/janela_cobranca.h"
#include "collection/ui/frm_desblq_alt_cart_cobr.h"
#include "collection/ui/frm_texto_livre_boleto.h"
#include "framework/app/audit_log.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_dir.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

// The register's place in the rights catalogue.
constexpr int kMenuCarteira = 1;
constexpr int kItemCarteira = 9;
const QString kUnidade = u"UF_frmCarteiraCobranca"_s;

enum class Tipo { Texto, Inteiro, Decimal2, Decimal5, Flag };

struct Campo {
    int pagina;
    const char16_t *campo;
    const char16_t *titulo;
    Tipo tipo;
};

// The plain fields of the inner pages, in the order they stand.
const Campo kCampos[] = {
    {0, u"NOSSONUMERO", u"Nosso Número", Tipo::Inteiro},
    {0, u"AGENCIA", u"Agência", Tipo::Texto},
    {0, u"DIGITO_AGENCIA", u"Dígito Agência", Tipo::Texto},
    {0, u"CONTACORRENTE", u"Conta Corrente", Tipo::Texto},
    {0, u"DIGITO_CONTA", u"Dígito Conta", Tipo::Texto},
    {0, u"COD_CEDENTE", u"Código Cedente", Tipo::Texto},
    {0, u"CONVENIO", u"Convênio", Tipo::Texto},
    {0, u"CODIGO_TRANSMISSAO", u"Código Transmissão", Tipo::Texto},
    {0, u"MODALIDADE", u"Modalidade", Tipo::Texto},
    {0, u"VLR_JUROS", u"% Juros a.m.", Tipo::Decimal2},
    {0, u"VLR_MULTA", u"% Multa", Tipo::Decimal2},
    {0, u"DIAS_PROTESTO", u"Dias Protesto", Tipo::Inteiro},
    {0, u"TIPODOCCOB", u"Espécie Doc.", Tipo::Texto},
    {0, u"BANCO_EMI_BOL", u"Banco Emite Boleto", Tipo::Flag},
    {0, u"ACEITE", u"Aceite", Tipo::Flag},
    {1, u"MARG_SUP_BOLETO", u"Margem Superior", Tipo::Inteiro},
    {1, u"TEXTOINSTCAIXA", u"Instruções Caixa", Tipo::Texto},
    {1, u"LOCAL_PAGTO", u"Local de Pagamento", Tipo::Texto},
    {1, u"IMP_VENDEDOR", u"Imprime Vendedor", Tipo::Flag},
    {1, u"IMP_SAC_AVL", u"Sacador/Avalista", Tipo::Flag},
    {1, u"TEXTO_PROTESTO", u"Texto Órgão de Crédito", Tipo::Texto},
    {1, u"DIAS_PROTESTO_IMP", u"Dias Órgão de Crédito", Tipo::Inteiro},
    {2, u"EXTREMESSA", u"Ext do arq de retorno", Tipo::Texto},
    {2, u"EXTREMESSAPOSCAP", u"Ext após captura", Tipo::Texto},
    {2, u"SEQ_REMESSA", u"Seq. Remessa", Tipo::Inteiro},
    {2, u"OUT_DAD_CONF1", u"Outros Dados Config. 1", Tipo::Texto},
    {2, u"OUT_DAD_CONF2", u"Outros Dados Config. 2", Tipo::Texto},
    {2, u"OUT_DAD_CONF3", u"Outros Dados Config. 3", Tipo::Texto},
    {2, u"COD_OCO_LIQ1", u"Ocorrência Liquidação 1", Tipo::Texto},
    {2, u"COD_OCO_LIQ2", u"Ocorrência Liquidação 2", Tipo::Texto},
    {2, u"COD_OCO_LIQ3", u"Ocorrência Liquidação 3", Tipo::Texto},
    {2, u"DIAS_BAIXA_DEVOL", u"Dias Baixa/Devolução", Tipo::Inteiro},
    {2, u"VLR_MINCUSEMI", u"Valor Mínimo", Tipo::Decimal5},
    {2, u"VLR_CUSEMIBOL", u"Cobrar (Lâmina/Custo)", Tipo::Decimal5},
    {2, u"NUM_TIT_BOLETO", u"Núm. Título igual ao Núm.Boleto", Tipo::Flag},
    {2, u"VALIDA_DESC", u"Valida Desconto do Título na Baixa", Tipo::Flag},
    {2, u"PARAM_BOL_NF", u"Apenas emissão de Boleto com NFe", Tipo::Flag},
    {4, u"DIRREMESSA", u"Remessa", Tipo::Texto},
    {4, u"DIRRETORNO", u"Retorno", Tipo::Texto},
    {4, u"DIRARQLOGOTIPO", u"Logotipos", Tipo::Texto},
    {4, u"DIRARQIMAGENS", u"Imagens", Tipo::Texto},
    {4, u"DIRARQBOLETOSHTML", u"Boletos e-mail", Tipo::Texto},
    {4, u"DIRCONFIGBOLETO", u"Configuração Personalizada", Tipo::Texto},
    {4, u"DIR_IMPRESSAO_ACBR", u"Modelo de Impressão", Tipo::Texto},
    {4, u"ARQ_IMPRESSAO_WEB", u"Arquivo de Impressão", Tipo::Texto},
    {5, u"FIDC", u"Utiliza FIDC", Tipo::Flag},
    {5, u"BENEFICIARIO_FIDC", u"Beneficiário", Tipo::Texto},
    {5, u"CNPJ_FIDC", u"CNPJ", Tipo::Texto},
    {5, u"ENDERECO_FIDC", u"Endereço", Tipo::Texto},
    {5, u"NUMERO_FIDC", u"Número", Tipo::Texto},
    {5, u"BAIRRO_FIDC", u"Bairro", Tipo::Texto},
    {5, u"CIDADE_FIDC", u"Cidade", Tipo::Texto},
};

// The composition of the paid value (group of page 2).
const std::pair<const char16_t *, const char16_t *> kComposicao[] = {
    {u"VR_RECEBIDO", u"Vr. Recebido"},
    {u"VR_DESPESA_COBRANCA", u"+ Vr. Despesa Cobrança"},
    {u"NEGATIV_VR_DESP_COB", u"- Vr. Despesa Cobrança"},
    {u"VR_IOF", u"- Vr. IOF"},
    {u"VR_DESCONTO", u"- Vr. Desconto"},
    {u"VR_MORA_JUROS", u"+ Vr. Mora/Juros"},
    {u"VR_OUTROS_CREDITOS", u"+ Vr. Outros Créditos"},
};

// The fields the engine choice shows for "ACBR" and "Ry" only.
const QStringList kCamposModeloBanco{
    u"CARAC_TITULO"_s, u"TIPO_CARTEIRA"_s, u"CODIGO_TRANSMISSAO"_s, u"MODALIDADE"_s,
    u"CONVENIO"_s,     u"ACEITE"_s,        u"PARAM_BOL_NF"_s,       u"VALIDA_DESC"_s,
    u"NUM_TIT_BOLETO"_s,
    u"DIR_IMPRESSAO_ACBR"_s, u"ARQ_IMPRESSAO_WEB"_s};

// The help buttons of each inner page: caption and text.
struct BotaoAjuda {
    int pagina;
    const char16_t *nome;
    const char16_t *titulo;
    AjudaCarteira ajuda;
};
const BotaoAjuda kAjudas[] = {
    {0, u"TipoCarteira", u"Tipo da Carteira", AjudaCarteira::TipoCarteira},
    {0, u"CaracTitulo", u"Característica do Título", AjudaCarteira::CaracTitulo},
    {0, u"Modalidade", u"Modalidade", AjudaCarteira::Modalidade},
    {1, u"OrgaoCredito", u"Órgão de Crédito", AjudaCarteira::OrgaoCredito},
    {1, u"InstrucoesCaixa", u"Instruções Caixa", AjudaCarteira::InstrucoesCaixa},
    {2, u"Custo", u"Custo de Emissão", AjudaCarteira::Custo},
    {2, u"Ocorrencias", u"Ocorrências de Liquidação", AjudaCarteira::OcorrenciaLiquidacao},
    {2, u"ValidaDesconto", u"Valida Desconto", AjudaCarteira::ValidaDesconto},
    {2, u"NovoModeloCaptura", u"Novo Modelo de Captura", AjudaCarteira::NovoModeloCaptura},
    {2, u"OutrosDados2", u"Outros Dados 2", AjudaCarteira::OutrosDados2},
    {2, u"OutrosDados3", u"Outros Dados 3", AjudaCarteira::OutrosDados3},
};

QString nomeUsuario()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    return usuario.name;
}

QRadioButton *radio(const QString &texto, const QString &nome, QWidget *parent)
{
    auto *r = new QRadioButton(texto, parent);
    r->setObjectName(nome);
    return r;
}

void preencheCombo(db::Database &db, QComboBox *combo, const QString &sql,
                   const QVariantList &params)
{
    combo->clear();
    combo->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        combo->addItem(q.value(1).toString(), q.value(0));
}

QString escolheComTfrmDir(QWidget *parent)
{
    const QString antes = DiretorioSelecionado();
    TfrmDir dir(parent);
    dir.setWindowTitle(u":: Diretório ::"_s);
    dir.exec();
    const QString escolhido = DiretorioSelecionado();
    DiretorioSelecionado() = antes;
    return escolhido == antes ? QString() : escolhido;
}

} // namespace

std::function<QString(QWidget *)> &TfrmCarteiraCobranca::escolhePasta()
{
    static std::function<QString(QWidget *)> escolhe = escolheComTfrmDir;
    return escolhe;
}

TfrmCarteiraCobranca::TfrmCarteiraCobranca(QWidget *parent)
    : TfrmCarteiraCobranca(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCarteiraCobranca::TfrmCarteiraCobranca(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsCarteira(db)
{
    setObjectName(u"frmCarteiraCobranca"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u":: Carteira de Cobrança ::"_s);
    rdbOpc1->setText(u"Carteira"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->setText(u"Banco"_s);
    rdbOpc2->setChecked(true);
    adodtsCarteira.setSql(u"SELECT C.*, B.NOME AS NOME_BANCO FROM CB_CARCOB C"
                          " LEFT JOIN CB_BANCOB B ON (B.COD_EMP = C.COD_EMP"
                          " AND B.COD_BAN = C.COD_BAN) WHERE C.COD_EMP = ?"_s);
    adodtsCarteira.setParams({db::currentCompany()});
    setDataset(&adodtsCarteira);
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    mmFieldsReq->setPlainText(
        u"COD_CAR\nCOD_BAN\nDESCRICAO\nTIPO_COBRANCA\nIMP_NOMEFANTASIA\nSEQ_REMESSA"_s);
    mmFieldsReqMsg->setPlainText(
        u"Código\nBanco\nDescrição\nTipo Cobrança\nImp.Nom.F.Cli\nSeq. Remessa"_s);
    model()->setColumns({{u"COD_CAR"_s, u"Carteira"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"NOME_BANCO"_s, u"Banco"_s},
                         {u"AGENCIA"_s, u"Agência"_s},
                         {u"CONTACORRENTE"_s, u"Conta Corrente"_s},
                         {u"TIPO_DATA_PAGTO"_s, u"Tipo Data Pagto"_s}});
    montaDetalhe();
    rebindAction(actNovo, &TfrmCarteiraCobranca::actNovoExecute);
    rebindAction(actAlterar, &TfrmCarteiraCobranca::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCarteiraCobranca::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCarteiraCobranca::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCarteiraCobranca::actExcluirExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            if (ckbTodosRegistros->isChecked())
                PesquisaCarteiras(true);
        });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        ui::guarded([this] {
            if (pgcPrincipal->currentWidget() == tbsDetalhe && browseMode())
                AbreConfigAdicionais();
        });
    });
    TfrmTextoLivreBoleto::defineCarteiraAtiva(&adodtsCarteira);
}

TfrmCarteiraCobranca::~TfrmCarteiraCobranca()
{
    if (TfrmTextoLivreBoleto::carteiraAtiva() == &adodtsCarteira)
        TfrmTextoLivreBoleto::defineCarteiraAtiva(nullptr);
    dbGridMain->setModel(nullptr);
}

void TfrmCarteiraCobranca::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QGridLayout;
    cbbBanco = new QComboBox(tbsDetalhe);
    cbbBanco->setObjectName(u"cbbBanco"_s);
    const auto line = [this](const QString &nome) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(nome);
        return e;
    };
    edtCodigo = line(u"edtCodigo"_s);
    edtCodigo->setMaxLength(3);
    edtDescricao = line(u"edtDescricao"_s);
    edtDescricao->setMaxLength(40);
    edtCarteira = line(u"edtCarteira"_s);
    edtCarteira->setMaxLength(10);
    edtCarteira->setToolTip(u"Código da carteira utilizado pelo banco para ser impresso no"
                            " boleto, ex: \"109\", \"ECR\", \"RG\""_s);
    topo->addWidget(new QLabel(u"Banco"_s, tbsDetalhe), 0, 0);
    topo->addWidget(cbbBanco, 0, 1);
    topo->addWidget(new QLabel(u"Código"_s, tbsDetalhe), 0, 2);
    topo->addWidget(edtCodigo, 0, 3);
    topo->addWidget(new QLabel(u"Descrição da Carteira"_s, tbsDetalhe), 1, 0);
    topo->addWidget(edtDescricao, 1, 1);
    topo->addWidget(new QLabel(u"Código da carteira (banco)"_s, tbsDetalhe), 1, 2);
    topo->addWidget(edtCarteira, 1, 3);
    layout->addLayout(topo);
    lblCamposObrigatorios = new QLabel(u"Campos obrigatórios ou inconsistentes"_s, tbsDetalhe);
    lblCamposObrigatorios->setObjectName(u"lblCamposObrigatorios"_s);
    lblCamposObrigatorios->hide();
    layout->addWidget(lblCamposObrigatorios);
    pgcDetalhe = new QTabWidget(tbsDetalhe);
    pgcDetalhe->setObjectName(u"pgcDetalhe"_s);
    layout->addWidget(pgcDetalhe, 1);
    binder_ = new ui::DatasetEditorBinder(adodtsCarteira, this);
    binder_->bindCombo(cbbBanco, u"COD_BAN"_s);
    binder_->bindText(edtCodigo, u"COD_CAR"_s, true);
    binder_->bindText(edtDescricao, u"DESCRICAO"_s, true);
    binder_->bindText(edtCarteira, u"CARTEIRA"_s);
    editores_.insert(u"COD_BAN"_s, cbbBanco);
    editores_.insert(u"COD_CAR"_s, edtCodigo);
    editores_.insert(u"DESCRICAO"_s, edtDescricao);
    editores_.insert(u"CARTEIRA"_s, edtCarteira);
    const QStringList titulos{u"...&Dados Bancários..."_s, u"...&Layout do Boleto..."_s,
                              u"...&Config.Adicionais..."_s, u"...Caixas e &Bancos..."_s,
                              u"...Dire&tórios..."_s, u"FIDC"_s};
    for (int i = 0; i < titulos.size(); ++i) {
        auto *rolagem = new QScrollArea;
        rolagem->setWidgetResizable(true);
        auto *pagina = new QWidget;
        pagina->setObjectName(u"tbsPagina%1"_s.arg(i));
        rolagem->setWidget(pagina);
        pgcDetalhe->addTab(rolagem, titulos[i]);
        montaPagina(i, pagina);
    }
    connect(cbbBanco, &QComboBox::currentIndexChanged, this, [this] {
        if (!binder_->loading())
            ui::guarded([this] { CarregaTiposCobranca(); });
    });
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &campo) {
        ui::guarded([this, campo] { campoEditado(campo); });
    });
    if (auto *cnpj = qobject_cast<QLineEdit *>(editores_.value(u"CNPJ_FIDC"_s))) {
        cnpj->setMaxLength(14);
        connect(cnpj, &QLineEdit::editingFinished, this, [this, cnpj] {
            ui::guarded([this, cnpj] {
                if (!binder_->editing())
                    return;
                if (const auto aviso = ValidaCNPJFIDC(cnpj->text().trimmed())) {
                    MensagemSistema(aviso->mensagem, aviso->tipo);
                    cnpj->setFocus();
                }
            });
        });
    }
}

void TfrmCarteiraCobranca::montaPagina(int indice, QWidget *pagina)
{
    auto *grade = new QGridLayout(pagina);
    int linha = 0;
    int coluna = 0;
    const auto poe = [&](const QString &titulo, QWidget *editor) {
        if (!titulo.isEmpty())
            grade->addWidget(new QLabel(titulo, pagina), linha, coluna * 2);
        grade->addWidget(editor, linha, coluna * 2 + 1);
        if (++coluna == 2) {
            coluna = 0;
            ++linha;
        }
    };
    for (const Campo &c : kCampos) {
        if (c.pagina != indice)
            continue;
        const QString campo = QString::fromUtf16(c.campo);
        const QString titulo = QString::fromUtf16(c.titulo);
        QWidget *editor = nullptr;
        if (c.tipo == Tipo::Flag) {
            auto *box = new QCheckBox(titulo, pagina);
            box->setObjectName(u"chk"_s + campo);
            binder_->bindCheck(box, campo);
            editor = box;
            poe(QString(), box);
        } else {
            auto *e = new QLineEdit(pagina);
            e->setObjectName(u"edt"_s + campo);
            switch (c.tipo) {
            case Tipo::Texto:
                binder_->bindText(e, campo);
                break;
            case Tipo::Inteiro:
                binder_->bindNumber(e, campo, 0);
                break;
            case Tipo::Decimal2:
                binder_->bindNumber(e, campo, 2);
                break;
            case Tipo::Decimal5:
                binder_->bindNumber(e, campo, 5);
                break;
            case Tipo::Flag:
                break;
            }
            editor = e;
            if (indice == 4) {
                // A folder: typed, or chosen with its button.
                auto *linhaPasta = new QWidget(pagina);
                auto *hl = new QHBoxLayout(linhaPasta);
                hl->setContentsMargins(0, 0, 0, 0);
                hl->addWidget(e, 1);
                auto *botao = new QPushButton(u"..."_s, linhaPasta);
                botao->setObjectName(u"btnPasta"_s + campo);
                hl->addWidget(botao);
                connect(botao, &QPushButton::clicked, this,
                        [this, campo] { ui::guarded([this, campo] { escolhePastaDoCampo(campo); }); });
                poe(titulo, linhaPasta);
            } else {
                poe(titulo, e);
            }
        }
        editores_.insert(campo, editor);
        if (kCamposModeloBanco.contains(campo))
            camposModeloBanco_ << editor;
    }
    if (coluna != 0) {
        coluna = 0;
        ++linha;
    }
    auto *ajudas = new QHBoxLayout;
    for (const BotaoAjuda &a : kAjudas) {
        if (a.pagina != indice)
            continue;
        auto *b = new QPushButton(u"? "_s + QString::fromUtf16(a.titulo), pagina);
        b->setObjectName(u"btnAjuda"_s + QString::fromUtf16(a.nome));
        b->setAutoDefault(false);
        const AjudaCarteira qual = a.ajuda;
        connect(b, &QPushButton::clicked, this, [qual] {
            MensagemSistema(TextoAjudaCarteira(qual, nomeUsuario()), u"I"_s);
        });
        ajudas->addWidget(b);
    }
    ajudas->addStretch();
    grade->addLayout(ajudas, linha++, 0, 1, 4);
    QWidget *resto = new QWidget(pagina);
    grade->addWidget(resto, linha, 0, 1, 4);
    switch (indice) {
    case 0:
        montaDadosBancarios(resto);
        break;
    case 2:
        montaConfigAdicionais(resto);
        break;
    case 3:
        montaCaixasBancos(resto);
        break;
    case 5: {
        auto *f = new QFormLayout(resto);
        cbbUfFidc = new QComboBox(resto);
        cbbUfFidc->setObjectName(u"cbbUfFidc"_s);
        binder_->bindCombo(cbbUfFidc, u"UF_FIDC"_s);
        editores_.insert(u"UF_FIDC"_s, cbbUfFidc);
        f->addRow(u"UF"_s, cbbUfFidc);
        break;
    }
    default:
        break;
    }
    grade->setRowStretch(linha + 1, 1);
}

void TfrmCarteiraCobranca::montaDadosBancarios(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    g->setContentsMargins(0, 0, 0, 0);
    cbbTipoCobranca = new QComboBox(pagina);
    cbbTipoCobranca->setObjectName(u"cbbTipoCobranca"_s);
    binder_->bindCombo(cbbTipoCobranca, u"COD_TIPO_COBRANCA"_s);
    editores_.insert(u"COD_TIPO_COBRANCA"_s, cbbTipoCobranca);
    camposModeloBanco_ << cbbTipoCobranca;
    const auto combo = [&](const QString &campo, const QStringList &valores) {
        auto *c = new QComboBox(pagina);
        c->setObjectName(u"cbb"_s + campo);
        for (const QString &v : valores)
            c->addItem(v, v);
        binder_->bindCombo(c, campo);
        editores_.insert(campo, c);
        camposModeloBanco_ << c;
        return c;
    };
    g->addWidget(new QLabel(u"Tipo de Cobrança (Layout)"_s, pagina), 0, 0);
    g->addWidget(cbbTipoCobranca, 0, 1);
    g->addWidget(new QLabel(u"Característica do Título"_s, pagina), 0, 2);
    g->addWidget(combo(u"CARAC_TITULO"_s, {u"tcSimples"_s, u"tcVinculada"_s, u"tcCaucionada"_s,
                                          u"tcDescontada"_s, u"tcVendor"_s}),
                 0, 3);
    g->addWidget(new QLabel(u"Tipo da Carteira"_s, pagina), 1, 0);
    g->addWidget(combo(u"TIPO_CARTEIRA"_s, {u"tctSimples"_s, u"tctRegistrada"_s}), 1, 1);
    auto *tipo = new QGroupBox(u"Tipo Cobrança"_s, pagina);
    auto *tl = new QVBoxLayout(tipo);
    QRadioButton *registrada = radio(u"Registrada - Emissão pelo banco"_s, u"rdbRegistrada"_s, tipo);
    QRadioButton *interna = radio(u"Com/Sem Registro - Emissão Interna"_s, u"rdbInterna"_s, tipo);
    tl->addWidget(registrada);
    tl->addWidget(interna);
    binder_->bindRadios({{registrada, u"R"_s}, {interna, u"I"_s}}, u"TIPO_COBRANCA"_s);
    rgpMetodoGeracao = new QGroupBox(u"Método de Geração"_s, pagina);
    rgpMetodoGeracao->setObjectName(u"rgpMetodoGeracao"_s);
    auto *ml = new QHBoxLayout(rgpMetodoGeracao);
    QList<QPair<QRadioButton *, QVariant>> modelos;
    for (const auto &[valor, texto] : QList<std::pair<QString, QString>>{
             {u"COBREBEM"_s, u"Modelo CB"_s}, {u"ACBR"_s, u"Modelo AC"_s}, {u"Ry"_s, u"Modelo Ry"_s}}) {
        QRadioButton *r = radio(texto, u"rdbModelo"_s + valor, rgpMetodoGeracao);
        ml->addWidget(r);
        modelos.append({r, valor});
    }
    binder_->bindRadios(modelos, u"TIPO_IMPRESSAO"_s);
    g->addWidget(tipo, 2, 0, 1, 2);
    g->addWidget(rgpMetodoGeracao, 2, 2, 1, 2);
    g->addWidget(new QLabel(u"Modelo CB: dígitos da agência e conta dentro da agência e conta e"
                            " também nos campos de dígito; Modelo AC: dígitos apenas nos campos"
                            " de dígito."_s,
                            pagina),
                 3, 0, 1, 4);
}

void TfrmCarteiraCobranca::montaConfigAdicionais(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    g->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QGroupBox(u"Layout do arquivo de remessa"_s, pagina);
    auto *ll = new QHBoxLayout(layout);
    QList<QPair<QRadioButton *, QVariant>> layouts;
    for (const QString &v : {u"CNAB400"_s, u"FEBRABAN240"_s, u"CBR641"_s, u"SIGCB240"_s,
                             u"CNAB444"_s}) {
        QRadioButton *r =
            radio(v == u"CNAB444"_s ? u"CNAB 444"_s : v, u"rdbLayout"_s + v, layout);
        ll->addWidget(r);
        layouts.append({r, v});
    }
    binder_->bindRadios(layouts, u"LAYOUT_ARQ_REM"_s);
    auto *data = new QGroupBox(u"Data de Pagamento (Arq. Retorno)"_s, pagina);
    auto *dl = new QHBoxLayout(data);
    QRadioButton *credito = radio(u"Data de Crédito "_s, u"rdbDataCredito"_s, data);
    QRadioButton *ocorrencia = radio(u"Data da Ocorrência"_s, u"rdbDataOcorrencia"_s, data);
    dl->addWidget(credito);
    dl->addWidget(ocorrencia);
    binder_->bindRadios({{credito, 0}, {ocorrencia, 1}}, u"TIPO_DATA_PAGTO"_s);
    chkNovoModeloCap = new QCheckBox(u"Utiliza novo modelo de captura"_s, pagina);
    chkNovoModeloCap->setObjectName(u"chkNOVO_MODELO_CAP"_s);
    binder_->bindCheck(chkNovoModeloCap, u"NOVO_MODELO_CAP"_s);
    cbbFilialCobranca = new QComboBox(pagina);
    cbbFilialCobranca->setObjectName(u"cbbFilialCobranca"_s);
    binder_->bindCombo(cbbFilialCobranca, u"COD_FIL_COBRANCA"_s);
    auto *composicao = new QGroupBox(u"Composição do valor pago no arquivo de retorno"_s, pagina);
    auto *cl = new QGridLayout(composicao);
    int i = 0;
    for (const auto &[campo, texto] : kComposicao) {
        auto *box = new QCheckBox(QString::fromUtf16(texto), composicao);
        box->setObjectName(u"chk"_s + QString::fromUtf16(campo));
        binder_->bindCheck(box, QString::fromUtf16(campo));
        if (QStringView(campo) == u"VR_RECEBIDO")
            binder_->setLocked(QString::fromUtf16(campo), true);
        cl->addWidget(box, i / 4, i % 4);
        ++i;
    }
    camposModeloBanco_ << composicao << data << cbbFilialCobranca;
    grdDadosAdicionais = new QTableWidget(0, 1, pagina);
    grdDadosAdicionais->setObjectName(u"grdDadosAdicionais"_s);
    grdDadosAdicionais->setHorizontalHeaderLabels({u"Dados Adicionais"_s});
    grdDadosAdicionais->horizontalHeader()->setStretchLastSection(true);
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDadosAdicionais->setMinimumHeight(90);
    btnAdicionar = new QPushButton(u"Adicionar"_s, pagina);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, pagina);
    btnRemover->setObjectName(u"btnRemover"_s);
    btnTextoDinamico = new QPushButton(u"Texto Dinâmico - Boleto"_s, pagina);
    btnTextoDinamico->setObjectName(u"btnTextoDinamico"_s);
    btnAjudaDadoConfig = new QPushButton(u"? Outros Dados de Configuração Adicionais"_s, pagina);
    btnAjudaDadoConfig->setObjectName(u"btnAjudaDadoConfig"_s);
    grdAjudaDadoConfig = new QTableWidget(pagina);
    grdAjudaDadoConfig->setObjectName(u"grdAjudaDadoConfig"_s);
    grdAjudaDadoConfig->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAjudaDadoConfig->hide();
    connect(btnAjudaDadoConfig, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (grdAjudaDadoConfig->isVisible()) {
                grdAjudaDadoConfig->hide();
                return;
            }
            AjudaDadoConfig(*grdAjudaDadoConfig);
            grdAjudaDadoConfig->show();
            grdAjudaDadoConfig->setFocus();
        });
    });
    camposModeloBanco_ << btnTextoDinamico;
    g->addWidget(layout, 0, 0, 1, 2);
    g->addWidget(data, 0, 2, 1, 2);
    g->addWidget(chkNovoModeloCap, 1, 0);
    g->addWidget(new QLabel(u"Filial Cobrança"_s, pagina), 1, 2);
    g->addWidget(cbbFilialCobranca, 1, 3);
    g->addWidget(composicao, 2, 0, 1, 4);
    g->addWidget(grdDadosAdicionais, 3, 0, 3, 3);
    g->addWidget(btnAdicionar, 3, 3);
    g->addWidget(btnRemover, 4, 3);
    g->addWidget(btnTextoDinamico, 5, 3);
    g->addWidget(btnAjudaDadoConfig, 6, 0, 1, 2);
    g->addWidget(grdAjudaDadoConfig, 7, 0, 1, 4);
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRemoverClick(); }); });
    connect(btnTextoDinamico, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnTextoDinamicoClick(); }); });
}

void TfrmCarteiraCobranca::montaCaixasBancos(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    g->setContentsMargins(0, 0, 0, 0);
    auto *integracao = new QGroupBox(u"Integração Caixas e Bancos"_s, pagina);
    auto *il = new QVBoxLayout(integracao);
    QRadioButton *um = radio(u"Lançamento consolidado"_s, u"rdbIntegracaoUnica"_s, integracao);
    QRadioButton *tres = radio(u"Lançamentos separados"_s, u"rdbIntegracaoSeparada"_s, integracao);
    il->addWidget(um);
    il->addWidget(tres);
    binder_->bindRadios({{um, 0}, {tres, 1}}, u"INTEGRACAO_CAIXAS_BANCOS"_s);
    g->addWidget(integracao, 0, 0, 1, 3);
    int linha = 1;
    const auto combo = [&](QComboBox *&alvo, const QString &nome, const QString &campo,
                           const QString &titulo, const QString &limpar) {
        alvo = new QComboBox(pagina);
        alvo->setObjectName(nome);
        binder_->bindCombo(alvo, campo);
        editores_.insert(campo, alvo);
        auto *botao = new QPushButton(limpar, pagina);
        botao->setObjectName(u"btn"_s + limpar.split(u' ').join(QString()));
        QComboBox *c = alvo;
        connect(botao, &QPushButton::clicked, this, [this, c] {
            if (binder_->editing())
                c->setCurrentIndex(0);
        });
        g->addWidget(new QLabel(titulo, pagina), linha, 0);
        g->addWidget(alvo, linha, 1);
        g->addWidget(botao, linha, 2);
        ++linha;
    };
    combo(cbbPortador, u"cbbPortador"_s, u"COD_PORT"_s, u"Portador"_s, u"Limpar Portador"_s);
    combo(cbbConta, u"cbbConta"_s, u"COD_CTA"_s, u"Conta"_s, u"Limpar Conta"_s);
    combo(cbbPortadorCP, u"cbbPortadorCP"_s, u"COD_PORT_CP"_s, u"Portador (Contra-Partida)"_s,
          u"Limpar Portador Contra-Partida"_s);
}

void TfrmCarteiraCobranca::campoEditado(const QString &campo)
{
    const auto valor = [this](const QString &c) { return adodtsCarteira.FieldByName(c).AsString(); };
    if (campo == u"TIPO_IMPRESSAO"_s) {
        AjustaCamposPorModelo(valor(campo));
        AjustaNovoModeloCaptura();
        CarregaTiposCobranca();
    } else if (campo == u"NUM_TIT_BOLETO"_s || campo == u"TIPO_DATA_PAGTO"_s ||
               campo == u"NOVO_MODELO_CAP"_s) {
        const NumeroTituloBoleto n = AjustaNumTituloBoleto(
            *adodtsCarteira.database(), valor(u"NOVO_MODELO_CAP"_s), valor(u"NUM_TIT_BOLETO"_s));
        if (n.valor != valor(u"NUM_TIT_BOLETO"_s)) {
            adodtsCarteira.FieldByName(u"NUM_TIT_BOLETO"_s).SetValue(n.valor);
            binder_->load();
        }
        if (n.mensagem)
            MensagemSistema(*n.mensagem, u"I"_s);
    }
}

void TfrmCarteiraCobranca::escolhePastaDoCampo(const QString &campo)
{
    if (!binder_->editing())
        return;
    const QString pasta = escolhePasta()(this).trimmed();
    if (pasta.isEmpty())
        return;
    adodtsCarteira.FieldByName(campo).SetValue(pasta);
    binder_->load();
}

QWidget *TfrmCarteiraCobranca::controlForField(const QString &fieldName) const
{
    return editores_.value(fieldName, nullptr);
}

void TfrmCarteiraCobranca::carregaListas()
{
    db::Database &db = *adodtsCarteira.database();
    const int empresa = db::currentCompany();
    preencheCombo(db, cbbBanco,
                  u"SELECT COD_BAN, NOME FROM CB_BANCOB WHERE COD_EMP = ? ORDER BY NOME"_s,
                  {empresa});
    const QString portadores = u"SELECT P.COD_PORT, P.DESCRICAO FROM CX_PORTADOR P"
                               " JOIN CX_PORTADOR_USUARIO U ON (U.COD_EMP = P.COD_EMP"
                               " AND U.COD_FIL = P.COD_FIL AND U.COD_PORT = P.COD_PORT)"
                               " WHERE P.COD_EMP = ? AND U.COD_USER = ? ORDER BY P.DESCRICAO"_s;
    preencheCombo(db, cbbPortador, portadores, {empresa, usuarioAtual()});
    preencheCombo(db, cbbPortadorCP, portadores, {empresa, usuarioAtual()});
    preencheCombo(db, cbbConta,
                  u"SELECT C.COD_CTA, C.DESCRICAO FROM CX_CONTAS C JOIN CX_GRUPO G"
                  " ON (G.COD_EMP = C.COD_EMP AND G.COD_FIL = C.COD_FIL"
                  " AND G.COD_GRUPO = C.COD_GRUPO)"
                  " WHERE C.COD_EMP = ? ORDER BY C.DESCRICAO"_s,
                  {empresa});
    preencheCombo(db, cbbFilialCobranca,
                  u"SELECT COD_DIV, NOME_FANTASIA FROM TDIVISAO WHERE COD_EMP = ?"
                  " ORDER BY COD_DIV"_s,
                  {empresa});
    preencheCombo(db, cbbUfFidc, u"SELECT SIGLA, SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s, {});
}

void TfrmCarteiraCobranca::FormShow()
{
    setRoutine(u"Principal"_s, kMenuCarteira, kItemCarteira);
    TfrmTempManut::FormShow();
    try {
        carregaListas();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
    PesquisaCarteiras(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcDetalhe->setCurrentIndex(0);
}

void TfrmCarteiraCobranca::PesquisaCarteiras(bool todos)
{
    QString sql = u"SELECT C.*, B.NOME AS NOME_BANCO FROM CB_CARCOB C LEFT JOIN CB_BANCOB B"
                  " ON (B.COD_EMP = C.COD_EMP AND B.COD_BAN = C.COD_BAN) WHERE C.COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!todos && !texto.isEmpty()) {
        const QString coluna = rdbOpc1->isChecked()   ? u"C.COD_CAR"_s
                               : rdbOpc3->isChecked() ? u"B.NOME"_s
                                                      : u"C.DESCRICAO"_s;
        if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND UPPER("_s + coluna + u")"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND UPPER("_s + coluna + u") = ?"_s;
            params << texto.toUpper();
        }
    }
    sql += u" ORDER BY C.DESCRICAO, C.COD_CAR"_s;
    adodtsCarteira.Close();
    adodtsCarteira.setSql(sql);
    adodtsCarteira.setParams(params);
    adodtsCarteira.Open();
    binder_->load();
}

void TfrmCarteiraCobranca::CarregaTiposCobranca()
{
    db::Database &db = *adodtsCarteira.database();
    const int empresa = db::currentCompany();
    const QString banco = cbbBanco->currentData().toString();
    const bool editando = binder_->editing();
    const QVariant atual = adodtsCarteira.Active() && !adodtsCarteira.IsEmpty()
                               ? adodtsCarteira.FieldByName(u"COD_TIPO_COBRANCA"_s).Value()
                               : QVariant();
    const QString modelo = adodtsCarteira.Active() && !adodtsCarteira.IsEmpty()
                               ? adodtsCarteira.FieldByName(u"TIPO_IMPRESSAO"_s).AsString()
                               : QString();
    cbbTipoCobranca->blockSignals(true);
    cbbTipoCobranca->clear();
    cbbTipoCobranca->addItem(QString(), QVariant());
    if (!banco.isEmpty()) {
        bool fundo = false;
        if (modelo == u"Ry"_s) {
            try {
                fundo = db.scalar(u"SELECT BANCO_FIDC FROM CB_BANCOB WHERE COD_EMP = ?"
                                  " AND COD_BAN = ?"_s,
                                  {empresa, banco})
                            .toString() == u"S"_s;
            } catch (const std::exception &) {
                MensagemSistema(u"Erro ao pesquisar tipo de cobrança de bancos FIDC!"_s, u"I"_s);
                cbbTipoCobranca->blockSignals(false);
                return;
            }
        }
        // The bank code compared as a number ("33" and "033").
        QSqlQuery q = db.exec(u"SELECT COD_TIPO, TIPO_COBRANCA, COD_BAN, BANCO_FIDC"
                              " FROM CB_ACBR_TIPO_COBRANCA WHERE COD_EMP = ? ORDER BY COD_TIPO"_s,
                              {empresa});
        while (q.next()) {
            if (q.value(2).toString().toInt() != banco.toInt())
                continue;
            if (!fundo && q.value(3).toString() != u"N"_s)
                continue;
            cbbTipoCobranca->addItem(q.value(1).toString(), q.value(0));
        }
    }
    const int i = cbbTipoCobranca->findData(atual);
    cbbTipoCobranca->setCurrentIndex(i < 0 ? 0 : i);
    cbbTipoCobranca->blockSignals(false);
    if (editando && atual.toInt() == 0 && cbbTipoCobranca->count() > 1)
        adodtsCarteira.FieldByName(u"COD_TIPO_COBRANCA"_s).SetValue(cbbTipoCobranca->itemData(1));
    if (editando)
        binder_->load();
}

void TfrmCarteiraCobranca::AjustaCamposPorModelo(const QString &modelo)
{
    const bool banco = modelo == u"ACBR"_s || modelo == u"Ry"_s;
    for (QWidget *w : camposModeloBanco_)
        w->setVisible(banco);
    if (QWidget *w = editores_.value(u"DIRCONFIGBOLETO"_s))
        w->setVisible(!banco);
}

void TfrmCarteiraCobranca::AjustaNovoModeloCaptura()
{
    const QString modelo = adodtsCarteira.Active() && !adodtsCarteira.IsEmpty()
                               ? adodtsCarteira.FieldByName(u"TIPO_IMPRESSAO"_s).AsString()
                               : QString();
    const bool acbr = modelo == u"ACBR"_s;
    chkNovoModeloCap->setVisible(!acbr);
    if (adodtsCarteira.State() == db::DatasetState::Insert) {
        adodtsCarteira.FieldByName(u"NOVO_MODELO_CAP"_s).SetValue(acbr ? u"S"_s : u"N"_s);
        binder_->load();
    }
}

void TfrmCarteiraCobranca::AbreConfigAdicionais()
{
    grdDadosAdicionais->setRowCount(0);
    if (adodtsCarteira.Active() && !adodtsCarteira.IsEmpty() &&
        adodtsCarteira.State() != db::DatasetState::Insert) {
        const ChaveCarteira chave{db::currentCompany(),
                                  adodtsCarteira.FieldByName(u"COD_BAN"_s).AsString(),
                                  adodtsCarteira.FieldByName(u"COD_CAR"_s).AsString()};
        for (const QString &e : EntradasCarteira(*adodtsCarteira.database(), chave)) {
            const int r = grdDadosAdicionais->rowCount();
            grdDadosAdicionais->insertRow(r);
            grdDadosAdicionais->setItem(r, 0, new QTableWidgetItem(e));
        }
    }
    pgcDetalhe->setCurrentIndex(0);
    CarregaTiposCobranca();
    AjustaCamposPorModelo(adodtsCarteira.Active() && !adodtsCarteira.IsEmpty()
                              ? adodtsCarteira.FieldByName(u"TIPO_IMPRESSAO"_s).AsString()
                              : QString());
}

QStringList TfrmCarteiraCobranca::entradas() const
{
    QStringList out;
    for (int r = 0; r < grdDadosAdicionais->rowCount(); ++r) {
        const QTableWidgetItem *item = grdDadosAdicionais->item(r, 0);
        const QString texto = item ? item->text().trimmed() : QString();
        if (!texto.isEmpty())
            out << texto.left(60);
    }
    return out;
}

void TfrmCarteiraCobranca::btnAdicionarClick()
{
    if (!binder_->editing())
        return;
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const int r = grdDadosAdicionais->rowCount();
    grdDadosAdicionais->insertRow(r);
    grdDadosAdicionais->setItem(r, 0, new QTableWidgetItem);
    grdDadosAdicionais->setCurrentCell(r, 0);
    grdDadosAdicionais->setFocus();
}

void TfrmCarteiraCobranca::btnRemoverClick()
{
    if (binder_->editing() && grdDadosAdicionais->currentRow() >= 0)
        grdDadosAdicionais->removeRow(grdDadosAdicionais->currentRow());
}

void TfrmCarteiraCobranca::btnTextoDinamicoClick()
{
    if (binder_->editing())
        EditaTextoLivreBoleto(adodtsCarteira, this);
}

bool TfrmCarteiraCobranca::desbloqueia(const QString &acao, const QString &motivo,
                                       const QString &recusa)
{
    DesbloqueioConfirmado =
        PedeDesbloqueioCarteira(*adodtsCarteira.database(), this,
                                u":: Desbloquear "_s + acao + u" ::"_s, motivo,
                                DesbloqueioConfirmado);
    if (!DesbloqueioConfirmado) {
        MensagemSistema(recusa, u"I"_s);
        return false;
    }
    return true;
}

void TfrmCarteiraCobranca::actNovoExecute()
{
    if (!desbloqueia(u"inserção"_s,
                     u"Digite a senha corretamente pra prosseguir com o novo registro !"_s,
                     u"Impossível prosseguir com a inserção !"_s))
        return;
    DesbloqueioConfirmado = false;
    TfrmTempManut::actNovoExecute();
    if (adodtsCarteira.State() != db::DatasetState::Insert)
        return;
    const QVariantMap padroes = ValoresNovaCarteira();
    for (auto it = padroes.begin(); it != padroes.end(); ++it)
        adodtsCarteira.FieldByName(it.key()).SetValue(it.value());
    adodtsCarteira.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    binder_->load();
    AbreConfigAdicionais();
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::AllEditTriggers);
    AjustaNovoModeloCaptura();
    cbbBanco->setFocus();
}

void TfrmCarteiraCobranca::actAlterarExecute()
{
    if (!adodtsCarteira.Active() || adodtsCarteira.IsEmpty())
        return;
    if (!desbloqueia(u"alteração"_s,
                     u"Digite a senha corretamente pra prosseguir com a alteração !"_s,
                     u"Impossível prosseguir com a alteração !"_s))
        return;
    DesbloqueioConfirmado = false;
    TfrmTempManut::actAlterarExecute();
    AbreConfigAdicionais();
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::AllEditTriggers);
    AjustaCamposPorModelo(adodtsCarteira.FieldByName(u"TIPO_IMPRESSAO"_s).AsString());
    AjustaNovoModeloCaptura();
}

void TfrmCarteiraCobranca::actCancelarExecute()
{
    TfrmTempManut::actCancelarExecute();
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AbreConfigAdicionais();
    AjustaNovoModeloCaptura();
}

QVariantMap TfrmCarteiraCobranca::valores() const
{
    QVariantMap v;
    for (const QString &c : ColunasCarteira())
        v.insert(c, adodtsCarteira.FieldByName(c).Value());
    return v;
}

void TfrmCarteiraCobranca::mostraFalha(int pagina, const QString &campo, const QString &mensagem)
{
    if (!mensagem.isEmpty())
        MensagemSistema(mensagem, u"I"_s);
    pgcDetalhe->setCurrentIndex(pagina);
    if (QWidget *w = editores_.value(campo))
        w->setFocus();
}

bool TfrmCarteiraCobranca::ValidaCarteira()
{
    const QVariantMap v = valores();
    db::Database &db = *adodtsCarteira.database();
    if (adodtsCarteira.State() == db::DatasetState::Edit) {
        if (const auto m = VerificaVinculoCarteira(db, db::currentCompany(),
                                                   v.value(u"COD_CAR"_s).toString(),
                                                   v.value(u"COD_BAN"_s).toString(),
                                                   ModoVinculo::Alteracao)) {
            MensagemSistema(*m, u"E"_s);
            MensagemSistema(u"Existe um parâmetro de boleto vinculado à essa carteira!"
                            " Alteração não permitida!"_s,
                            u"E"_s);
            return false;
        }
    }
    for (QWidget *w : std::as_const(marcados_))
        w->setToolTip(QString());
    marcados_.clear();
    if (const auto f = ValidaCamposCarteira(v)) {
        mostraFalha(f->pagina, f->campo, f->mensagem);
        if (QWidget *w = editores_.value(f->campo)) {
            w->setToolTip(u"Campo obrigatório ou inconsistente"_s);
            marcados_ << w;
        }
        lblCamposObrigatorios->show();
        return false;
    }
    lblCamposObrigatorios->hide();
    return true;
}

void TfrmCarteiraCobranca::actSalvarExecute()
{
    const db::DatasetState estado = adodtsCarteira.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    pgcDetalhe->setCurrentIndex(0);
    if (const auto f = ValidaFIDC(valores())) {
        mostraFalha(f->pagina, f->campo, f->mensagem);
        return;
    }
    if (!ValidaCarteira())
        return;
    if (!ValidateRequiredFields())
        return;
    db::Database &db = *adodtsCarteira.database();
    const int empresa = db::currentCompany();
    const ChaveCarteira chave{empresa, adodtsCarteira.FieldByName(u"COD_BAN"_s).AsString(),
                              adodtsCarteira.FieldByName(u"COD_CAR"_s).AsString()};
    std::optional<ChaveCarteira> anterior;
    QString imagemAnterior;
    if (estado == db::DatasetState::Edit) {
        anterior = ChaveCarteira{empresa,
                                 adodtsCarteira.FieldByName(u"COD_BAN"_s).OldValue().toString(),
                                 adodtsCarteira.FieldByName(u"COD_CAR"_s).OldValue().toString()};
        app::MontaImagemRegistro(adodtsCarteira, u"OV"_s, imagemAnterior);
    }
    QString imagemAtual;
    app::MontaImagemRegistro(adodtsCarteira, u"VA"_s, imagemAtual);
    GravaCarteira(db, anterior, chave, valores(), entradas());
    if (estado == db::DatasetState::Edit)
        app::GravaLogTabela(db, kUnidade, u"CB_CARCOB"_s, nomeUsuario(), u"SALVAR"_s,
                            db.serverDateTime(), imagemAnterior, imagemAtual);
    voltaLista(chave.banco, chave.carteira);
    setStatus(u"Gravado"_s);
}

void TfrmCarteiraCobranca::actExcluirExecute()
{
    if (!browseMode() || !adodtsCarteira.Active() || adodtsCarteira.IsEmpty())
        return;
    db::Database &db = *adodtsCarteira.database();
    const ChaveCarteira chave{db::currentCompany(),
                              adodtsCarteira.FieldByName(u"COD_BAN"_s).AsString(),
                              adodtsCarteira.FieldByName(u"COD_CAR"_s).AsString()};
    if (const auto m = VerificaVinculoCarteira(db, chave.empresa, chave.carteira, chave.banco,
                                               ModoVinculo::Exclusao)) {
        MensagemSistema(*m, u"E"_s);
        return;
    }
    if (!desbloqueia(u"exclusão"_s,
                     u"Digite a senha corretamente pra prosseguir com a exclusão !"_s,
                     u"Impossível prosseguir com a exclusão !"_s))
        return;
    DesbloqueioConfirmado = false;
    QString imagem;
    app::MontaImagemRegistro(adodtsCarteira, u"VA"_s, imagem);
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s)) {
        setStatus(u"Cancelado"_s);
        return;
    }
    if (ExcluiCarteira(db, chave))
        app::GravaLogTabela(db, kUnidade, u"CB_CARCOB"_s, nomeUsuario(), u"EXCLUIR"_s,
                            db.serverDateTime(), QString(), imagem);
    voltaLista(QString(), QString());
    setStatus(u"Excluido"_s);
}

void TfrmCarteiraCobranca::voltaLista(const QString &banco, const QString &carteira)
{
    if (adodtsCarteira.State() != db::DatasetState::Browse)
        adodtsCarteira.Cancel();
    PesquisaCarteiras(true);
    if (!carteira.isEmpty())
        adodtsCarteira.Locate(u"COD_BAN;COD_CAR"_s, QVariantList{banco, carteira});
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    binder_->load();
}

void registerCarteiraCobrancaWindows()
{
    registerFormClass<TfrmCarteiraCobranca>(u"TfrmCarteiraCobranca"_s);
    registerFormClass<TfrmTextoLivreBoleto>(u"TfrmTextoLivreBoleto"_s);
    registerFormClass<TfrmDesblqAltCartCobr>(u"TfrmDesblqAltCartCobr"_s);
}

} // namespace tarvo::collection
