/*
 * Builds the inner pages of the portfolio register in two passes: montaPagina lays out the plain
 * fields of one page from a table, then hands the space below them to a page-specific builder for
 * combos, radio groups and grids. The editors are tied to their dataset fields through binder_, so
 * it must exist before the first page is built. Along the way editors are recorded by field name
 * in editores_, and those that depend on the chosen engine in camposModeloBanco_, for the rest of
 * the class to use. Several combos are created here without items and need their lists filled
 * separately.
 */
#include "collection/ui/frm_carteira_cobranca.h"

#include "collection/ui/ajuda_carteira_cobranca.h"
#include "collection/ui/ajuda_dado_config.h"
#include "collection/ui/janela_cobranca.h"
#include "framework/core/messages.h"
#include "framework/ui/dataset_editor_binder.h"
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
#include <QTableWidget>
#include <QVBoxLayout>

// The inner pages of the portfolio register.

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

// Left of the entry catalogue's help button while the catalogue is shown, and hidden.
constexpr int kAjudaDadoConfigMostrada = 600;
// The catalogue opens at x 8 with a width of 590, so it ends at 598 and a button at 600 stands
// just clear of it. A change to that geometry in montaConfigAdicionais needs the shown position
// changed as well.
constexpr int kAjudaDadoConfigOculta = 475;

// Chooses the editor and the binding of a field: Flag gives a check box, the others a line edit
// bound as text or as a number with 0, 2 or 5 decimals.
enum class Tipo { Texto, Inteiro, Decimal2, Decimal5, Flag };

// One row makes one editor. The field name serves as binding key, as the tail of the object name
// and as the key in editores_, so a repeated name would replace the earlier editor in that map.
struct Campo {
    // Compared with the index passed to montaPagina. Page 4 is special: its line edits also get a
    // folder button.
    int pagina;
    const char16_t *campo;
    // Shown in a label beside a line edit, but as the check box's own caption for a Flag.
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
    u"CARAC_TITULO"_s,       u"TIPO_CARTEIRA"_s,    u"CODIGO_TRANSMISSAO"_s,
    u"MODALIDADE"_s,         u"CONVENIO"_s,         u"ACEITE"_s,
    u"PARAM_BOL_NF"_s,       u"VALIDA_DESC"_s,      u"NUM_TIT_BOLETO"_s,
    u"DIR_IMPRESSAO_ACBR"_s, u"ARQ_IMPRESSAO_WEB"_s};

// The help buttons of each inner page: caption and text.
struct BotaoAjuda {
    // Same page index as in Campo. Pages without a row here get an empty help strip.
    int pagina;
    // Used only to form the object name, such as "btnAjudaCusto"; the user sees titulo after a
    // question mark.
    const char16_t *nome;
    const char16_t *titulo;
    AjudaCarteira ajuda;
};
// The buttons stand from left to right in the order of these rows.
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

// The parent matters beyond ownership: Qt makes radio buttons with the same parent exclusive, so
// passing the group box keeps one choice per group. The caller still has to add the button to a
// layout.
QRadioButton *radio(const QString &texto, const QString &nome, QWidget *parent)
{
    auto *r = new QRadioButton(texto, parent);
    r->setObjectName(nome);
    return r;
}

} // namespace

// Expects a page widget without a layout, since it installs its own. The rows run from top to
// bottom as table fields, help buttons and the page-specific part. It appends to
// camposModeloBanco_, so building the same page twice would list its editors twice.
void TfrmCarteiraCobranca::montaPagina(int indice, QWidget *pagina)
{
    auto *grade = new QGridLayout(pagina);
    int linha = 0;
    int coluna = 0;
    // Places one field in the next free cell, two fields to a row. Each cell takes two grid
    // columns, label then editor: the second field of a row has coluna 1, so its label goes to
    // grid column 2 and its editor to column 3. An empty title leaves the label column blank,
    // which keeps check boxes in line with the other editors.
    const auto poe = [&](const QString &titulo, QWidget *editor) {
        if (!titulo.isEmpty())
            grade->addWidget(new QLabel(titulo, pagina), linha, coluna * 2);
        grade->addWidget(editor, linha, coluna * 2 + 1);
        // After the second field of a row, the position goes back to the first cell of the next
        // row.
        if (++coluna == 2) {
            coluna = 0;
            ++linha;
        }
    };
    // The whole table is scanned for each page, so the order of the rows within one page decides
    // the layout, and rows of different pages could be mixed without effect.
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
            // The box already shows its caption, so no separate label is asked for.
            poe(QString(), box);
        } else {
            auto *e = new QLineEdit(pagina);
            e->setObjectName(u"edt"_s + campo);
            // The last argument of bindNumber is the number of decimals and has to agree with the
            // type's name.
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
            // Flag was handled in the branch above. Naming it here keeps the switch complete, so a
            // compiler that checks enum switches can point out a newly added Tipo.
            case Tipo::Flag:
                break;
            }
            // The line edit itself is recorded, even when it is wrapped in a folder row below, so
            // a lookup by field name reaches the control that holds the value and not its
            // container.
            editor = e;
            if (indice == 4) {
                // A folder: typed, or chosen with its button.
                auto *linhaPasta = new QWidget(pagina);
                auto *hl = new QHBoxLayout(linhaPasta);
                // Without this the wrapper's default margins would push folder rows out of line
                // with plain editors.
                hl->setContentsMargins(0, 0, 0, 0);
                hl->addWidget(e, 1);
                auto *botao = botaoJanela(linhaPasta, u"btnPasta"_s + campo, u"..."_s);
                hl->addWidget(botao);
                // The field name is captured by value because the click comes long after this loop
                // iteration has ended.
                connect(botao, &QPushButton::clicked, this, [this, campo] {
                    ui::guarded([this, campo] { escolhePastaDoCampo(campo); });
                });
                poe(titulo, linhaPasta);
            } else {
                poe(titulo, e);
            }
        }
        editores_.insert(campo, editor);
        // CARAC_TITULO and TIPO_CARTEIRA are in this list but have no row in kCampos;
        // montaDadosBancarios adds their combos to camposModeloBanco_ itself.
        if (kCamposModeloBanco.contains(campo))
            camposModeloBanco_ << editor;
    }
    // An odd number of fields leaves a half-filled row, which the help strip must not share. Page
    // 5 has seven table fields: the last one stands alone in row 3, so linha moves on to 4. With
    // an even number, or with no fields as on page 3, linha already points to a free row.
    if (coluna != 0) {
        coluna = 0;
        ++linha;
    }
    auto *ajudas = new QHBoxLayout;
    for (const BotaoAjuda &a : kAjudas) {
        if (a.pagina != indice)
            continue;
        auto *b = botaoJanela(pagina, u"btnAjuda"_s + QString::fromUtf16(a.nome),
                              u"? "_s + QString::fromUtf16(a.titulo));
        const AjudaCarteira qual = a.ajuda;
        // The help text is made at the click, not when the page is built, so it uses the user name
        // current at that moment.
        connect(b, &QPushButton::clicked, this,
                [qual] { MensagemSistema(TextoAjudaCarteira(qual, nomeUsuarioAtual()), u"I"_s); });
        ajudas->addWidget(b);
    }
    ajudas->addStretch();
    // Spans the four grid columns that two fields side by side take up.
    grade->addLayout(ajudas, linha++, 0, 1, 4);
    // Host for the page-specific builder, which installs a layout of its own on it. On pages 1 and
    // 4 it stays empty.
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
        // No items are added here, so the list must be filled before a UF can be picked.
        binder_->bindCombo(cbbUfFidc, u"UF_FIDC"_s);
        editores_.insert(u"UF_FIDC"_s, cbbUfFidc);
        f->addRow(u"UF"_s, cbbUfFidc);
        break;
    }
    default:
        break;
    }
    // linha is now the row of the page-specific part. The empty row after it takes the spare
    // height and keeps the content at the top of the page.
    grade->setRowStretch(linha + 1, 1);
}

// Fills the lower part of page 0 with the choices the field table can't describe: combos with
// fixed stored values and the two radio groups. The combos also go into camposModeloBanco_, while
// the radio groups don't.
void TfrmCarteiraCobranca::montaDadosBancarios(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    g->setContentsMargins(0, 0, 0, 0);
    cbbTipoCobranca = new QComboBox(pagina);
    cbbTipoCobranca->setObjectName(u"cbbTipoCobranca"_s);
    binder_->bindCombo(cbbTipoCobranca, u"COD_TIPO_COBRANCA"_s);
    editores_.insert(u"COD_TIPO_COBRANCA"_s, cbbTipoCobranca);
    camposModeloBanco_ << cbbTipoCobranca;
    // Makes a bound combo whose items carry the stored value twice, as text and as item data. The
    // callers below then replace only the text, so the data still holds what the field stores.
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
    QComboBox *caracTitulo = combo(u"CARAC_TITULO"_s, {u"tcSimples"_s, u"tcVinculada"_s,
                                                       u"tcCaucionada"_s, u"tcDescontada"_s,
                                                       u"tcVendor"_s});
    // The stored values shown by what they mean, as the field's help names them.
    const QStringList caracteristicas{u"Simples"_s, u"Vinculada"_s, u"Caucionada"_s,
                                      u"Descontada"_s, u"Vendor"_s};
    // The captions are matched to the values by position alone: index 2 shows "Caucionada" while
    // its data stays "tcCaucionada". A new value needs its caption at the same position in the
    // second list.
    for (int i = 0; i < caracteristicas.size(); ++i)
        caracTitulo->setItemText(i, caracteristicas[i]);
    g->addWidget(caracTitulo, 0, 3);
    g->addWidget(new QLabel(u"Tipo da Carteira"_s, pagina), 1, 0);
    QComboBox *tipoCarteira = combo(u"TIPO_CARTEIRA"_s, {u"tctSimples"_s, u"tctRegistrada"_s});
    // The stored values shown by what they mean.
    tipoCarteira->setItemText(0, u"Sem Registro"_s);
    // Index 1 is "tctRegistrada" in the list passed above, so these two captions depend on that
    // order too.
    tipoCarteira->setItemText(1, u"Registrada"_s);
    g->addWidget(tipoCarteira, 1, 1);
    auto *tipo = new QGroupBox(u"Tipo Cobrança"_s, pagina);
    auto *tl = new QVBoxLayout(tipo);
    QRadioButton *registrada =
        radio(u"Registrada - Emissão pelo banco"_s, u"rdbRegistrada"_s, tipo);
    QRadioButton *interna = radio(u"Com/Sem Registro - Emissão Interna"_s, u"rdbInterna"_s, tipo);
    tl->addWidget(registrada);
    tl->addWidget(interna);
    // The field stores "R" for issue by the bank and "I" for internal issue; the captions can
    // change without touching stored rows.
    binder_->bindRadios({{registrada, u"R"_s}, {interna, u"I"_s}}, u"TIPO_COBRANCA"_s);
    rgpMetodoGeracao = new QGroupBox(u"Método de Geração"_s, pagina);
    rgpMetodoGeracao->setObjectName(u"rgpMetodoGeracao"_s);
    auto *ml = new QHBoxLayout(rgpMetodoGeracao);
    QList<QPair<QRadioButton *, QVariant>> modelos;
    // Inside this loop tipo is the engine and hides the group box of the same name; after the loop
    // tipo means the group box again, which is the one placed in the grid.
    for (const auto &[tipo, texto] :
         QList<std::pair<TipoMotorBoleto, QString>>{{TipoMotorBoleto::CobreBem, u"Modelo CB"_s},
                                                    {TipoMotorBoleto::ACBr, u"Modelo AC"_s},
                                                    {TipoMotorBoleto::Ry, u"Modelo Ry"_s}}) {
        // The stored value comes from TipoImpressaoDoMotor instead of a literal, and it also ends
        // the object name, so a change in that mapping changes both.
        const QString valor = TipoImpressaoDoMotor(tipo);
        QRadioButton *r = radio(texto, u"rdbModelo"_s + valor, rgpMetodoGeracao);
        ml->addWidget(r);
        modelos.append({r, valor});
    }
    // Bound once, after the loop, because the binder takes all the buttons of a field together.
    binder_->bindRadios(modelos, u"TIPO_IMPRESSAO"_s);
    g->addWidget(tipo, 2, 0, 1, 2);
    g->addWidget(rgpMetodoGeracao, 2, 2, 1, 2);
    g->addWidget(new QLabel(u"Modelo CB: dígitos da agência e conta dentro da agência e conta e"
                            " também nos campos de dígito; Modelo AC: dígitos apenas nos campos"
                            " de dígito."_s,
                            pagina),
                 3, 0, 1, 4);
}

// Fills the lower part of page 2: the remittance layout, payment date and composition groups, the
// branch combo, and the grid of additional entries with its buttons and the floating help
// catalogue.
void TfrmCarteiraCobranca::montaConfigAdicionais(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    g->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QGroupBox(u"Layout do arquivo de remessa"_s, pagina);
    auto *ll = new QHBoxLayout(layout);
    QList<QPair<QRadioButton *, QVariant>> layouts;
    for (const QString &v :
         {u"CNAB400"_s, u"FEBRABAN240"_s, u"CBR641"_s, u"SIGCB240"_s, u"CNAB444"_s}) {
        // Only the caption of CNAB444 gets a space; the stored value and the object name keep v
        // unchanged.
        QRadioButton *r = radio(v == u"CNAB444"_s ? u"CNAB 444"_s : v, u"rdbLayout"_s + v, layout);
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
    // The field holds a number here: 0 takes the credit date and 1 the occurrence date.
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
        // Compares the characters, since comparing two literal pointers would not be reliable.
        // VR_RECEBIDO is the one part of the composition that gets locked; the lock goes by field
        // name and is set after its box is bound.
        if (QStringView(campo) == u"VR_RECEBIDO")
            binder_->setLocked(QString::fromUtf16(campo), true);
        // Four boxes to a row: the seventh entry has i = 6 and lands in row 1, column 2.
        cl->addWidget(box, i / 4, i % 4);
        ++i;
    }
    // The two groups are added as single widgets, so whatever is done to a group covers the boxes
    // or buttons inside it.
    camposModeloBanco_ << composicao << data << cbbFilialCobranca;
    grdDadosAdicionais = new QTableWidget(0, 1, pagina);
    grdDadosAdicionais->setObjectName(u"grdDadosAdicionais"_s);
    grdDadosAdicionais->setHorizontalHeaderLabels({u"Dados Adicionais"_s});
    grdDadosAdicionais->horizontalHeader()->setStretchLastSection(true);
    // Cells don't open for typing, so entries change through code such as the handlers of the
    // buttons beside the grid.
    grdDadosAdicionais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDadosAdicionais->setMinimumHeight(90);
    btnAdicionar = botaoJanela(pagina, u"btnAdicionar"_s, u"Adicionar"_s);
    btnRemover = botaoJanela(pagina, u"btnRemover"_s, u"Remover"_s);
    btnTextoDinamico = botaoJanela(pagina, u"btnTextoDinamico"_s, u"Texto Dinâmico - Boleto"_s);
    // The button sits in a strip of its own, so that it can step aside while the catalogue,
    // which floats over the page, is shown.
    auto *faixaAjuda = new QWidget(pagina);
    btnAjudaDadoConfig = botaoJanela(faixaAjuda, u"btnAjudaDadoConfig"_s,
                                     u"? Outros Dados de Configuração Adicionais"_s);
    const QSize botaoAjuda = btnAjudaDadoConfig->sizeHint();
    // The button is placed by hand, and a child outside a layout adds nothing to the strip's size.
    // The strip is therefore made wide enough for the button's rightmost position, or the button
    // would be cut off there.
    faixaAjuda->setMinimumSize(kAjudaDadoConfigMostrada + botaoAjuda.width(), botaoAjuda.height());
    btnAjudaDadoConfig->setGeometry(kAjudaDadoConfigOculta, 0, botaoAjuda.width(),
                                    botaoAjuda.height());
    // Child of the page but left out of the grid layout, which lets it float over the other
    // controls at the geometry set when it opens.
    grdAjudaDadoConfig = new QTableWidget(pagina);
    grdAjudaDadoConfig->setObjectName(u"grdAjudaDadoConfig"_s);
    grdAjudaDadoConfig->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAjudaDadoConfig->hide();
    connect(btnAjudaDadoConfig, &QPushButton::clicked, this, [this, faixaAjuda] {
        ui::guarded([this, faixaAjuda] {
            // Read before anything changes, so one button both opens and closes the catalogue.
            const bool mostrar = !grdAjudaDadoConfig->isVisible();
            btnAjudaDadoConfig->move(mostrar ? kAjudaDadoConfigMostrada : kAjudaDadoConfigOculta,
                                     0);
            if (!mostrar) {
                grdAjudaDadoConfig->hide();
                return;
            }
            // The catalogue is filled again at each opening, before it becomes visible.
            AjudaDadoConfig(*grdAjudaDadoConfig);
            grdAjudaDadoConfig->setGeometry(8, 10, 590, 345);
            grdAjudaDadoConfig->show();
            grdAjudaDadoConfig->raise();
            // Raised after the catalogue, so the strip with the button lies on top where they
            // overlap and the button can still be clicked to close it.
            faixaAjuda->raise();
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
    // Takes rows 3 to 5 and columns 0 to 2, which leaves column 3 for the three buttons, one in
    // each row.
    g->addWidget(grdDadosAdicionais, 3, 0, 3, 3);
    g->addWidget(btnAdicionar, 3, 3);
    g->addWidget(btnRemover, 4, 3);
    g->addWidget(btnTextoDinamico, 5, 3);
    g->addWidget(faixaAjuda, 6, 0, 1, 4);
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRemoverClick(); }); });
    connect(btnTextoDinamico, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnTextoDinamicoClick(); }); });
}

// Fills the lower part of page 3, which has no table fields: the integration mode, then three
// combos that each have a button to clear them.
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
    // 0 stands for one consolidated entry and 1 for separate entries.
    binder_->bindRadios({{um, 0}, {tres, 1}}, u"INTEGRACAO_CAIXAS_BANCOS"_s);
    g->addWidget(integracao, 0, 0, 1, 3);
    int linha = 1;
    // alvo is a reference to the member pointer, so the helper both creates the combo and stores
    // it in the class. Each call takes the next row, starting at 1 because the group box fills row
    // 0.
    const auto combo = [&](QComboBox *&alvo, const QString &nome, const QString &campo,
                           const QString &titulo, const QString &limpar) {
        alvo = new QComboBox(pagina);
        alvo->setObjectName(nome);
        binder_->bindCombo(alvo, campo);
        editores_.insert(campo, alvo);
        // The object name is the caption without its spaces: "Limpar Portador" gives
        // "btnLimparPortador". A hyphen stays, as in "btnLimparPortadorContra-Partida", so
        // changing a caption also renames its button.
        auto *botao = botaoJanela(pagina, u"btn"_s + limpar.split(u' ').join(QString()), limpar);
        // The click handler needs its own copy of the pointer, because the parameter alvo is gone
        // once this helper returns.
        QComboBox *c = alvo;
        connect(botao, &QPushButton::clicked, this, [this, c] {
            // Outside edit mode the button does nothing. Clearing selects the first item, so
            // whatever fills these lists must keep the blank choice at index 0.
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

} // namespace tarvo::collection
