// The pages of the portfolio wizard: their controls, captions and the columns they edit.

#include "collection/ui/frm_assistente_config_carteira_cobranca.h"

#include "collection/tipo_motor_boleto.h"
#include "framework/core/messages.h"
#include "framework/ui/file_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Builds the wizard's pages: small helpers make a control of one kind each, and the cria methods
// combine them into one page apiece. A page is returned as a QWidget without a parent, so the
// caller has to take ownership of it. The controls are kept in member pointers, which are unset
// until the matching cria method has run. Controls that edit a portfolio column are also passed to
// vincula() with the column's name. What other code needs to know about a control travels on the
// control itself, as dynamic properties such as tipoCampo, valor and rotulo.
QLineEdit *edit(QWidget *parent, const QString &nome, int tamanho = 0, bool maiusculas = false,
                const QString &tipo = QString())
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    // With tamanho left at 0 the limit stays at Qt's default of 32767 characters. Passing 0 on to
    // setMaxLength would instead leave a field that holds nothing.
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    // Set on every field made here, so a reader of the property finds it even on plain text. The
    // callers in these pages pass "I" on whole-number fields and "N" on fields that accept a
    // decimal comma.
    e->setProperty("tipoCampo", tipo);
    // textEdited comes only from the user's typing or pasting. Text put in by code through
    // setText() is therefore not converted and keeps the case it was given.
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // setText() moves the cursor to the end, so the position is read first and put back
            // afterwards. With "abC" and the cursor at 2, the text becomes "ABC" with the cursor
            // at 3, then back at 2; without this, typing in the middle of a word would jump to its
            // end.
            const int pos = e->cursorPosition();
            // This does not call the handler again: setText() emits textChanged, not textEdited.
            // It does clear the field's undo history.
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    return e;
}

// Restricts what can be typed or pasted into e. The pattern must match the whole text, not a part
// of it, and the patterns used here end in * so that an empty field stays acceptable. Text set by
// code is not rejected; it only makes hasAcceptableInput() false.
void filtro(QLineEdit *e, const QString &padrao)
{
    // The validator is a child of the field and is deleted with it. QLineEdit does not take
    // ownership in setValidator(), so the parent argument is what prevents a leak.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), e));
}

// Makes a titled box with one radio button per (value, caption) pair, in list order. The buttons
// exclude one another because they share the box as parent. None is checked here, so until
// something selects one the group has no value, and readers must cope with that.
QGroupBox *grupo(QWidget *parent, const QString &nome, const QString &titulo,
                 const QList<std::pair<QString, QString>> &opcoes, bool horizontal = true,
                 const QString &tipo = QString())
{
    auto *g = new QGroupBox(titulo, parent);
    g->setObjectName(nome);
    g->setProperty("tipoCampo", tipo);
    // Tells these boxes apart from ordinary QGroupBox containers such as the FIDC or credit agency
    // ones, which have the same class but hold no value of their own.
    g->setProperty("grupoOpcoes", true);
    // The casts are needed because the two branches have unrelated pointer types and ?: cannot
    // find their common base by itself. Constructing the layout with g as parent also installs it
    // in the box.
    QBoxLayout *l = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(g))
                               : static_cast<QBoxLayout *>(new QVBoxLayout(g));
    l->setContentsMargins(6, 2, 6, 2);
    for (const auto &[valor, texto] : opcoes) {
        auto *r = new QRadioButton(texto, g);
        // The stored value sits on the button, separate from the caption. A caption can be
        // reworded freely, but changing valor changes what the option stands for in the column.
        r->setProperty("valor", valor);
        l->addWidget(r);
    }
    return g;
}

// Makes a "?" button that shows a fixed text. The lambda holds its own copy of the text, so the
// caller's string may go away, and the button is the connection's context, so the handler ends
// with it.
QToolButton *ajuda(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(u"?"_s);
    QObject::connect(b, &QToolButton::clicked, b, [texto] { MensagemSistema(texto, u"I"_s); });
    return b;
}

// Makes the caption of a field and ties the two together both ways: the label knows the field as
// its buddy, and the field knows the label through its rotulo property. Code that hides or
// disables a field can thus reach its caption even though most captions have no member pointer. A
// null campo is accepted and gives a plain label.
QLabel *rotulo(QWidget *parent, const QString &texto, QWidget *campo)
{
    auto *l = new QLabel(texto, parent);
    l->setBuddy(campo);
    // The pointer is stored as QObject*, so it has to be read back with value<QObject *>() and
    // then cast; asking the variant for a QLabel* is a different type. The property owns nothing:
    // the label belongs to its parent widget.
    if (campo)
        campo->setProperty("rotulo", QVariant::fromValue(static_cast<QObject *>(l)));
    return l;
}

// The pairs shared by the yes/no groups: "S" and "N" are the values, the words are only captions.
// A change here reaches every group built from it, on several pages.
const QList<std::pair<QString, QString>> simNao{{u"S"_s, u"Sim"_s}, {u"N"_s, u"Não"_s}};

} // namespace

// The start page. The option box is built by hand because grupo() returns only the box, while here
// each button needs its own member pointer and object name.
QWidget *TfrmAssistenteConfigCarteiraCobranca::criaInicio()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    rgOpcao = new QGroupBox(u"Escolha o que deseja fazer:"_s, w);
    rgOpcao->setObjectName(u"rgOpcao"_s);
    auto *g = new QVBoxLayout(rgOpcao);
    rbNova = new QRadioButton(u"Nova carteira de cobrança"_s, rgOpcao);
    rbEditar = new QRadioButton(u"Editar carteira de cobrança"_s, rgOpcao);
    rbImportar = new QRadioButton(u"Importar carteira de cobrança"_s, rgOpcao);
    rbExportar = new QRadioButton(u"Exportar carteira de cobrança"_s, rgOpcao);
    rbNova->setObjectName(u"rbNova"_s);
    rbEditar->setObjectName(u"rbEditar"_s);
    rbImportar->setObjectName(u"rbImportar"_s);
    rbExportar->setObjectName(u"rbExportar"_s);
    for (QRadioButton *r : {rbNova, rbEditar, rbImportar, rbExportar})
        g->addWidget(r);
    // One option is always chosen from the start, since radio buttons in one box cannot all be
    // unchecked by clicking. Code that reads the choice needs no "none selected" case for the
    // user's input.
    rbNova->setChecked(true);
    cbbCarteira = new QComboBox(w);
    cbbCarteira->setObjectName(u"cbbCarteira"_s);
    cbbCarteira->setMinimumWidth(320);
    // An explicit hide() survives the page being shown: showing the parent does not reveal this
    // list, so it needs its own show() or setVisible(true). It is also still empty at this point.
    cbbCarteira->hide();
    l->addWidget(rgOpcao);
    l->addWidget(cbbCarteira);
    l->addStretch();
    return w;
}

QWidget *TfrmAssistenteConfigCarteiraCobranca::criaMetodo()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    // The option values come from TipoImpressaoDoMotor() instead of literals, so the group follows
    // the mapping that turns an engine into its stored value. A new engine needs a pair here too,
    // or a portfolio that uses it has no button to select.
    rgMetodo = grupo(
        w, u"rgMetodo"_s, u"Método de Geração"_s,
        {{collection::TipoImpressaoDoMotor(collection::TipoMotorBoleto::CobreBem), u"Modelo CB"_s},
         {collection::TipoImpressaoDoMotor(collection::TipoMotorBoleto::ACBr), u"Modelo AC"_s},
         {collection::TipoImpressaoDoMotor(collection::TipoMotorBoleto::Ry), u"Modelo Ry"_s}},
        false);
    vincula(u"TIPO_IMPRESSAO"_s, rgMetodo);
    l->addWidget(rgMetodo);
    l->addStretch();
    return w;
}

// The bank data page, built in three passes: create the controls, place them in a four-column grid
// of caption and field pairs, then bind them to their columns. The passes depend on that order,
// because the grid and the bindings use the member pointers set in the first one.
QWidget *TfrmAssistenteConfigCarteiraCobranca::criaDadosBancarios()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->setContentsMargins(4, 4, 4, 4);
    g->setVerticalSpacing(3);
    // The bank list and the collection type list further down are created empty; this method puts
    // no items in them.
    dblkcbbBanco = new QComboBox(w);
    dblkcbbBanco->setObjectName(u"dblkcbbBanco"_s);
    edtCodigo = edit(w, u"edtCodigo"_s, 3, true);
    edtDescricao = edit(w, u"edtDescricao"_s, 40, true);
    // After C++ unescaping the pattern is [^/\\]*, which means any characters except slash and
    // backslash.
    filtro(edtDescricao, u"[^/\\\\]*"_s);
    // Nine digits give at most 999999999, which fits a signed 32-bit integer. Raising the limit to
    // ten would let in values above 2147483647.
    edtNossoNumero = edit(w, u"edtNossoNumero"_s, 9, false, u"I"_s);
    filtro(edtNossoNumero, u"[0-9]*"_s);
    edtAgencia = edit(w, u"edtAgencia"_s, 15, true);
    edtDigitoAgencia = edit(w, u"edtDigitoAgencia"_s, 3);
    // Only digits can be typed, but tipoCampo keeps its default here, unlike the "I" given to
    // edtNossoNumero just above.
    filtro(edtDigitoAgencia, u"[0-9]*"_s);
    edtConta = edit(w, u"edtConta"_s, 25, true);
    edtDigitoConta = edit(w, u"edtDigitoConta"_s, 3);
    filtro(edtDigitoConta, u"[0-9]*"_s);
    edtCodCedente = edit(w, u"edtCodCedente"_s, 20, true);
    edtJuros = edit(w, u"edtJuros"_s, 10, false, u"N"_s);
    // The comma is the only separator let through: "1,5" can be typed, while in "1.5" the point is
    // refused. Code that parses the field has to expect the comma whatever the locale is.
    filtro(edtJuros, u"[0-9,]*"_s);
    edtMulta = edit(w, u"edtMulta"_s, 10, false, u"N"_s);
    filtro(edtMulta, u"[0-9,]*"_s);
    edtDiasProtesto = edit(w, u"edtDiasProtesto"_s, 4, false, u"I"_s);
    filtro(edtDiasProtesto, u"[0-9]*"_s);
    // The stored values are "R" and "I", not the "S"/"N" of the neighbouring groups, so simNao
    // cannot be used here.
    rgTipoCobranca = grupo(w, u"rgTipoCobranca"_s, u"Tipo de Cobrança"_s,
                           {{u"R"_s, u"Registrada - Emissão pelo banco"_s},
                            {u"I"_s, u"Com/Sem Registro - Emissão Interna"_s}},
                           false);
    rgBancoEmite = grupo(w, u"rgBancoEmite"_s, u"Banco Emite Boleto"_s, simNao);
    edtTipoDocCob = edit(w, u"edtTipoDocCob"_s, 4, true);
    cbbLayout = new QComboBox(w);
    // The object name differs from the member: findChild() or a style sheet has to use "rgLayout",
    // not "cbbLayout".
    cbbLayout->setObjectName(u"rgLayout"_s);
    // Each entry keeps the stored value as item data, apart from its caption: "CNAB 444" is shown
    // while "CNAB444" is the data. Read the choice with currentData(), as currentText() would give
    // the one with the space. Adding the first item also selects it, so the list starts on
    // CNAB400, not on nothing.
    for (const auto &[v, t] :
         QList<std::pair<QString, QString>>{{u"CNAB400"_s, u"CNAB400"_s},
                                            {u"FEBRABAN240"_s, u"FEBRABAN240"_s},
                                            {u"CBR641"_s, u"CBR641"_s},
                                            {u"SIGCB240"_s, u"SIGCB240"_s},
                                            {u"CNAB444"_s, u"CNAB 444"_s}})
        cbbLayout->addItem(t, v);
    edtCarteira = edit(w, u"edtCarteira"_s, 10, true);
    dblkcbbTipoCobranca = new QComboBox(w);
    dblkcbbTipoCobranca->setObjectName(u"dblkcbbTipoCobranca"_s);
    edtCodTransmissao = edit(w, u"edtCodTransmissao"_s, 50, true);
    cbbCaracTitulo = new QComboBox(w);
    cbbCaracTitulo->setObjectName(u"cbbCaracTitulo"_s);
    // Here the value serves as both caption and data. The first entry, tcSimples, becomes current
    // as soon as it is added, and the same happens with tctSimples in the list below.
    for (const QString &v :
         {u"tcSimples"_s, u"tcVinculada"_s, u"tcCaucionada"_s, u"tcDescontada"_s, u"tcVendor"_s})
        cbbCaracTitulo->addItem(v, v);
    cbbTipoCarteira = new QComboBox(w);
    cbbTipoCarteira->setObjectName(u"cbbTipoCarteira"_s);
    for (const QString &v : {u"tctSimples"_s, u"tctRegistrada"_s})
        cbbTipoCarteira->addItem(v, v);
    edtModalidade = edit(w, u"edtModalidade"_s, 20, true);
    // Not converted to upper case, unlike the modality field next to it; typed letters are kept as
    // they are.
    edtConvenio = edit(w, u"edtConvenio"_s, 20);
    rgAceite = grupo(w, u"rgAceite"_s, u"Aceite"_s, simNao);
    // The help text describes the entries of cbbCaracTitulo by name, so the two must be changed
    // together.
    btnAjudaCarac =
        ajuda(w, u"btnAjudaCarac"_s,
              u"Utilização Santander: Define tipo de cobrança no arquivo de remessa:\n"
              " tcSimples = 1 - Cobrança Simples (Sem Registro e Eletrônica com Registro)\n"
              " tcCaucionada = 3 - Cobrança Caucionada (Eletrônica com Registro e Convencional com "
              "Registro)\n"
              " tcDescontada = 4 - Cobrança Descontada (Eletrônica com Registro)\n"
              " tcVinculada = 5 - Cobrança Simples (Rápida com Registro)\n\n"
              "Outros bancos: Avaliar utilização"_s);
    btnAjudaTipoCarteira =
        ajuda(w, u"btnAjudaTipoCarteira"_s,
              u"Utilização Santander: Define forma de cadastramento no arquivo de remessa "
              "(1-Registrada(tctRegistrada) / 2-Sem Registro(tctSimples))\n\n"
              "Outros bancos: Avaliar utilização"_s);
    btnAjudaModalidade = ajuda(
        w, u"btnAjudaModalidade"_s,
        u"Utilização Santander: Compõe a linha digitável do boleto e deve ser alimentado com o "
        "código da carteira a inserir nos boletos. Ex.:\n101-Rápida COM Registro\n"
        "102-Simples SEM Registro\n201-Penhor Rápida com Registro\n\n"
        "Outros bancos: Avaliar utilização"_s);

    // These two captions are kept in members, so their text can be changed later. They are made
    // before the grid is filled because par() makes a caption of its own and does not hand it
    // back.
    lblAgencia = rotulo(w, u"Agência"_s, edtAgencia);
    lblConta = rotulo(w, u"Conta Corrente"_s, edtConta);
    int r = 0;
    // Places a caption and its field in the current row, at col and col + 1. It reads r by
    // reference, so the row advances only through the ++r between the calls: two calls with
    // columns 0 and 2 fill one row of four columns.
    const auto par = [&](int col, const QString &texto, QWidget *campo, int span = 1) {
        g->addWidget(rotulo(w, texto, campo), r, col);
        g->addWidget(campo, r, col + 1, 1, span);
    };
    par(0, u"Banco"_s, dblkcbbBanco);
    par(2, u"Código"_s, edtCodigo);
    ++r;
    par(0, u"Descrição da Carteira"_s, edtDescricao);
    par(2, u"Nosso Número"_s, edtNossoNumero);
    ++r;
    // Placed by hand since the caption already exists. Calling par() here would create a second
    // label and point the field's rotulo property at it instead of at lblAgencia. The account row
    // below is done this way for the same reason.
    g->addWidget(lblAgencia, r, 0);
    g->addWidget(edtAgencia, r, 1);
    par(2, u"Dígito"_s, edtDigitoAgencia);
    ++r;
    g->addWidget(lblConta, r, 0);
    g->addWidget(edtConta, r, 1);
    par(2, u"Dígito"_s, edtDigitoConta);
    ++r;
    par(0, u"Código Cedente"_s, edtCodCedente);
    par(2, u"Convênio"_s, edtConvenio);
    ++r;
    par(0, u"% Juros a.m."_s, edtJuros);
    par(2, u"% Multa"_s, edtMulta);
    ++r;
    par(0, u"Dias Protesto Automático"_s, edtDiasProtesto);
    par(2, u"Tipo doc cob"_s, edtTipoDocCob);
    ++r;
    par(0, u"Código da carteira (banco)"_s, edtCarteira);
    par(2, u"Tipo Cobrança"_s, dblkcbbTipoCobranca);
    ++r;
    par(0, u"Código de Transmissão"_s, edtCodTransmissao);
    par(2, u"Layout"_s, cbbLayout);
    ++r;
    // The list and its help button share one grid cell through a nested layout; the stretch of 1
    // gives the list the spare width and leaves the button at its natural size. The caption's
    // buddy is the list, not the layout, which is no widget.
    auto *carac = new QHBoxLayout;
    carac->addWidget(cbbCaracTitulo, 1);
    carac->addWidget(btnAjudaCarac);
    g->addWidget(rotulo(w, u"Característica do Título"_s, cbbCaracTitulo), r, 0);
    g->addLayout(carac, r, 1);
    auto *tipoCart = new QHBoxLayout;
    tipoCart->addWidget(cbbTipoCarteira, 1);
    tipoCart->addWidget(btnAjudaTipoCarteira);
    g->addWidget(rotulo(w, u"Tipo da Carteira"_s, cbbTipoCarteira), r, 2);
    g->addLayout(tipoCart, r, 3);
    ++r;
    auto *modal = new QHBoxLayout;
    modal->addWidget(edtModalidade, 1);
    modal->addWidget(btnAjudaModalidade);
    g->addWidget(rotulo(w, u"Modalidade"_s, edtModalidade), r, 0);
    g->addLayout(modal, r, 1);
    g->addWidget(rgAceite, r, 2, 1, 2);
    ++r;
    g->addWidget(rgTipoCobranca, r, 0, 1, 2);
    g->addWidget(rgBancoEmite, r, 2, 1, 2);
    ++r;
    auto *nota = new QLabel(
        u"IMPORTANTE!\nCaso o método de geração for Modelo CB, REPETIR o dígito da agência e "
        "conta corrente (se houver) no campo \nespecificado sem deixar de informar o mesmo nos "
        "campos de agência e conta corrente conforme layout\nCaso for Modelo AC, informar "
        "SEPARADAMENTE o dígito no campo específico"_s,
        w);
    nota->setObjectName(u"lblImportante"_s);
    nota->setWordWrap(true);
    // Spans all four columns; with word wrap on, the height of the note then follows the width of
    // the whole page.
    g->addWidget(nota, r, 0, 1, 4);
    ++r;
    btnIrBoletos = new QPushButton(u"Ir p/ Boletos"_s, w);
    btnIrBoletos->setObjectName(u"btnIrBoletos"_s);
    // The shortcut has to be set after the caption: a later setText() on the button replaces it
    // with whatever mnemonic the new text has, or clears it if there is none. It works only while
    // the button is visible and enabled, so not from the other pages.
    btnIrBoletos->setShortcut(QKeySequence(u"Ctrl+B"_s));
    btnIrRetorno = new QPushButton(u"Ir p/ Retorno"_s, w);
    btnIrRetorno->setObjectName(u"btnIrRetorno"_s);
    btnIrRetorno->setShortcut(QKeySequence(u"Ctrl+R"_s));
    auto *atalhos = new QHBoxLayout;
    atalhos->addStretch();
    atalhos->addWidget(btnIrBoletos);
    atalhos->addWidget(btnIrRetorno);
    g->addLayout(atalhos, r, 0, 1, 4);
    // Only the two field columns grow with the window; the caption columns 0 and 2 stay as wide as
    // their longest text.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // COD_CAR is the portfolio's own code, from the field captioned "Código". The bank's code for
    // the portfolio is another field, edtCarteira, bound to CARTEIRA further down. The two are
    // easy to swap.
    vincula(u"COD_CAR"_s, edtCodigo);
    vincula(u"DESCRICAO"_s, edtDescricao);
    vincula(u"NOSSONUMERO"_s, edtNossoNumero);
    vincula(u"AGENCIA"_s, edtAgencia);
    vincula(u"DIGITO_AGENCIA"_s, edtDigitoAgencia);
    vincula(u"CONTACORRENTE"_s, edtConta);
    vincula(u"DIGITO_CONTA"_s, edtDigitoConta);
    vincula(u"COD_CEDENTE"_s, edtCodCedente);
    vincula(u"VLR_JUROS"_s, edtJuros);
    vincula(u"VLR_MULTA"_s, edtMulta);
    vincula(u"DIAS_PROTESTO"_s, edtDiasProtesto);
    // Two columns have nearly the same name and caption: TIPO_COBRANCA takes the "R"/"I" group,
    // and COD_TIPO_COBRANCA, below, takes the drop-down list.
    vincula(u"TIPO_COBRANCA"_s, rgTipoCobranca);
    vincula(u"BANCO_EMI_BOL"_s, rgBancoEmite);
    vincula(u"TIPODOCCOB"_s, edtTipoDocCob);
    vincula(u"LAYOUT_ARQ_REM"_s, cbbLayout);
    vincula(u"CARTEIRA"_s, edtCarteira);
    vincula(u"COD_TIPO_COBRANCA"_s, dblkcbbTipoCobranca);
    vincula(u"CODIGO_TRANSMISSAO"_s, edtCodTransmissao);
    vincula(u"CARAC_TITULO"_s, cbbCaracTitulo);
    vincula(u"TIPO_CARTEIRA"_s, cbbTipoCarteira);
    vincula(u"MODALIDADE"_s, edtModalidade);
    vincula(u"CONVENIO"_s, edtConvenio);
    vincula(u"ACEITE"_s, rgAceite);
    vincula(u"COD_BAN"_s, dblkcbbBanco);
    return w;
}

// The boleto layout page: what is printed on the boleto and with which texts. It follows the same
// create, place and bind order as the bank data page.
QWidget *TfrmAssistenteConfigCarteiraCobranca::criaLayoutBoleto()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    btnTextoDinamico = new QPushButton(u"Texto Dinâmico - Boleto"_s, w);
    btnTextoDinamico->setObjectName(u"btnTextoDinamico"_s);
    rgSacador = grupo(w, u"rgSacador"_s, u"Imprime Sacador/Avalista"_s, simNao);
    edtInstCaixa = edit(w, u"edtInstCaixa"_s, 150, true);
    auto *ajudaInst = ajuda(
        w, u"btnAjudaInstCaixa"_s,
        u"Informações para o campo Instruções do Caixa\n\nQualquer Banco - Emissão do Boleto\n"
        "Permite inibir mensagem de protesto no ato da emissão do boleto substituindo a frase "
        "padrão de protesto por outra desejada, sem que o dado de quantidade de dias de protesto "
        "automático seja afetado na geração do arquivo de remessa.\n\nExemplo :\n"
        "NAOGERMSGPROTESTO=PROTESTAR APOS 3 DIAS\n"
        "Quando literal não especificada apenas adiciona nova mensagem com o padrão de "
        "protesto"_s);
    rgImpCliente = grupo(w, u"rgImpCliente"_s, u"Imprime cliente no corpo do boleto"_s, simNao);
    // The values are still "S" and "N", but they answer whether the trade name is printed, so "N"
    // means the legal name, not that the name is left out. The box has no title and relies on
    // these two captions.
    rgNomeCliente = grupo(w, u"rgNomeCliente"_s, QString(),
                          {{u"S"_s, u"Nome Fantasia"_s}, {u"N"_s, u"Razão Social"_s}});
    edtMargem = edit(w, u"edtMargem"_s, 4, false, u"I"_s);
    filtro(edtMargem, u"[0-9]*"_s);
    rgVendedor = grupo(w, u"rgVendedor"_s, u"Imprime nome do vendedor"_s, simNao);
    edtLocalPagto = edit(w, u"edtLocalPagto"_s, 200, true);
    auto *grpOrgao = new QGroupBox(u"Mensagem para inclusão em Órgão de Crédito"_s, w);
    grpOrgao->setObjectName(u"grpOrgaoCredito"_s);
    auto *go = new QGridLayout(grpOrgao);
    // These fields are children of the inner box, not of the page, so disabling or hiding the box
    // takes them along. Their bindings are made with the others at the end.
    edtTextoProtesto = edit(grpOrgao, u"edtTextoProtesto"_s, 150, true);
    // The number of days used for the printed message only. The days of automatic protest are
    // edtDiasProtesto on the bank data page, bound to a separate column; as the help text says,
    // this one does not affect the remittance file.
    edtDiasProtestoImp = edit(grpOrgao, u"edtDiasProtestoImp"_s, 4, false, u"I"_s);
    filtro(edtDiasProtestoImp, u"[0-9]*"_s);
    auto *ajudaOrgao = ajuda(
        grpOrgao, u"btnAjudaOrgaoCredito"_s,
        u"Informar texto e quantidade de dias para cálculo da data de envio do título ao órgão "
        "de crédito que será impresso no boleto (campos não interferem no arquivo de remessa ou "
        "protesto automático)\n"
        "Ex.:  Texto:\"Título será enviado para o Serasa no dia\"  -  Dias:\"5\"\n"
        "Impressão no boleto será: \"Título será enviado para o Serasa no dia XX/XX/XXXX\"\n"
        "Obs1: Data impressa será calculada a partir da data de vencimento do título + a "
        "quantidade de dias informado\n"
        "Obs2: Esta configuração anula a mensagem padrão de protesto gerada através do campo "
        "\"Dias Protesto\" da aba \"Registro\""_s);
    go->addWidget(rotulo(grpOrgao, u"Texto"_s, edtTextoProtesto), 0, 0);
    go->addWidget(edtTextoProtesto, 0, 1);
    go->addWidget(rotulo(grpOrgao, u"Dias"_s, edtDiasProtestoImp), 0, 2);
    go->addWidget(edtDiasProtestoImp, 0, 3);
    go->addWidget(ajudaOrgao, 0, 4);
    go->setColumnStretch(1, 1);

    int r = 0;
    // In this block r++ stands on the last widget placed in a row, so widgets sharing a row must
    // come before it. Moving the increment to an earlier call would push the rest of that row one
    // line down.
    g->addWidget(btnTextoDinamico, r++, 0, 1, 3, Qt::AlignLeft);
    g->addWidget(rgSacador, r++, 0, 1, 3);
    g->addWidget(rotulo(w, u"Instruções Caixa"_s, edtInstCaixa), r, 0);
    g->addWidget(edtInstCaixa, r, 1);
    g->addWidget(ajudaInst, r++, 2);
    g->addWidget(rgImpCliente, r, 0, 1, 2);
    g->addWidget(rgNomeCliente, r++, 2);
    g->addWidget(rotulo(w, u"Margem superior do boleto"_s, edtMargem), r, 0);
    g->addWidget(edtMargem, r++, 1, Qt::AlignLeft);
    g->addWidget(rgVendedor, r++, 0, 1, 3);
    g->addWidget(rotulo(w, u"Local de Pagamento"_s, edtLocalPagto), r, 0);
    g->addWidget(edtLocalPagto, r++, 1, 1, 2);
    auto *nota = new QLabel(u"Substitui o texto padrão do banco"_s, w);
    nota->setObjectName(u"lblLocalPagto"_s);
    g->addWidget(nota, r++, 1, 1, 2);
    g->addWidget(grpOrgao, r++, 0, 1, 3);
    // After the nine rows 0 to 8, r is 9, an empty row. Giving it the stretch collects the spare
    // height at the bottom instead of spreading it between the fields. A row added above needs its
    // own r++ for this to stay true.
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);

    vincula(u"IMP_SAC_AVL"_s, rgSacador);
    vincula(u"TEXTOINSTCAIXA"_s, edtInstCaixa);
    vincula(u"IMP_DESCR_CLI"_s, rgImpCliente);
    vincula(u"IMP_NOMEFANTASIA"_s, rgNomeCliente);
    vincula(u"MARG_SUP_BOLETO"_s, edtMargem);
    vincula(u"IMP_VENDEDOR"_s, rgVendedor);
    vincula(u"LOCAL_PAGTO"_s, edtLocalPagto);
    vincula(u"TEXTO_PROTESTO"_s, edtTextoProtesto);
    vincula(u"DIAS_PROTESTO_IMP"_s, edtDiasProtestoImp);
    return w;
}

// The page of additional settings. Unlike the other pages, part of the binding happens while the
// controls are made: caixa binds each check box at once, and the rest is bound at the end.
QWidget *TfrmAssistenteConfigCarteiraCobranca::criaConfigAdicionais()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->setVerticalSpacing(2);
    // Limited to nine digits like the boleto number, so the highest sequence that can be typed,
    // 999999999, fits a signed 32-bit integer.
    edtSeqRemessa = edit(w, u"edtSeqRemessa"_s, 9, false, u"I"_s);
    filtro(edtSeqRemessa, u"[0-9]*"_s);
    edtExtRetorno = edit(w, u"edtExtRetorno"_s, 5, true);
    edtExtPosCap = edit(w, u"edtExtPosCap"_s, 5, true);
    edtOcoLiq1 = edit(w, u"edtOcoLiq1"_s, 2, true);
    edtOcoLiq2 = edit(w, u"edtOcoLiq2"_s, 2, true);
    edtOcoLiq3 = edit(w, u"edtOcoLiq3"_s, 2, true);
    edtDiasBaixa = edit(w, u"edtDiasBaixa"_s, 4, false, u"I"_s);
    filtro(edtDiasBaixa, u"[0-9]*"_s);
    edtOutDad1 = edit(w, u"edtOutDad1"_s, 30, true);
    edtOutDad2 = edit(w, u"edtOutDad2"_s, 30, true);
    edtOutDad3 = edit(w, u"edtOutDad3"_s, 30, true);
    edtVlrMinCusto = edit(w, u"edtVlrMinCusto"_s, 12, false, u"N"_s);
    filtro(edtVlrMinCusto, u"[0-9,]*"_s);
    edtVlrCusto = edit(w, u"edtVlrCusto"_s, 12, false, u"N"_s);
    filtro(edtVlrCusto, u"[0-9,]*"_s);
    lblNovoModeloCap = new QLabel(u"Utiliza novo modelo de captura"_s, w);
    lblNovoModeloCap->setObjectName(u"lblNovoModeloCap"_s);
    rgNovoModeloCap = grupo(w, u"rgNovoModeloCap"_s, QString(), simNao);
    // Made without ajuda(), so this method connects no click and sets no text to show. The help
    // button of the additional data grid is built the same way.
    btnAjudaModeloCap = new QToolButton(w);
    btnAjudaModeloCap->setObjectName(u"btnAjudaModeloCap"_s);
    btnAjudaModeloCap->setText(u"?"_s);
    rgNumTitulo = grupo(w, u"rgNumTitulo"_s, u"Núm. Título igual ao Núm.Boleto"_s, simNao);
    cbbFilialCobranca = new QComboBox(w);
    cbbFilialCobranca->setObjectName(u"cbbFilialCobranca"_s);
    rgDataPagto =
        grupo(w, u"rgDataPagto"_s, u"Data de Pagamento (Arq. Retorno)"_s,
              {{u"0"_s, u"Data de Crédito "_s}, {u"1"_s, u"Data da Ocorrência"_s}}, true, u"I"_s);
    rgValidaDesc = grupo(w, u"rgValidaDesc"_s, u"Valida Desconto do Título na Baixa"_s, simNao);
    auto *ajudaDesc = ajuda(
        w, u"btnAjudaValidaDesc"_s,
        u"O valor pago não pode ser inferior ao valor do título.\n"
        "Com o parâmetro \"Sim\", a validação será feita considerando o Valor do Título "
        "subtraindo o Desconto existente.\n"
        "Esta é uma trataiva para retornos que já trazem o Valor Pago com o Desconto.\n"
        "Ex: Valor do Título R$100,00 com Desconto de R$5,00, e retorno do banco com Valor Pago "
        "R$95,00."_s);
    // The help button is a local variable here, so this property is how code that holds the group
    // can reach it, for example to hide both together.
    rgValidaDesc->setProperty("ajuda", QVariant::fromValue(static_cast<QObject *>(ajudaDesc)));
    rgApenasNFe = grupo(w, u"rgApenasNFe"_s, u"Apenas emissão de Boleto com NFe"_s, simNao);
    grpComposicao = new QGroupBox(u"Composição do valor pago no arquivo de retorno"_s, w);
    grpComposicao->setObjectName(u"grpComposicao"_s);
    auto *gc = new QGridLayout(grpComposicao);
    gc->setVerticalSpacing(0);
    // Makes one check box of the composition, places it at (linha, coluna2) and binds it to
    // coluna, which is a database column; coluna2 is the grid position. It returns the box so that
    // the member can keep it.
    const auto caixa = [&](const QString &nome, const QString &texto, const QString &coluna,
                           int linha, int coluna2) {
        auto *c = new QCheckBox(texto, grpComposicao);
        c->setObjectName(nome);
        gc->addWidget(c, linha, coluna2);
        vincula(coluna, c);
        return c;
    };
    chkRecebido = caixa(u"chkRecebido"_s, u"Valor Recebido"_s, u"VR_RECEBIDO"_s, 0, 0);
    // The received amount is the base to which the other boxes add or from which they subtract, so
    // the user cannot change this one. Code can still check or uncheck it, and it is bound like
    // the others.
    chkRecebido->setEnabled(false);
    chkMaisDespesa = caixa(u"chkMaisDespesa"_s, u"+ Valor da Despesa de Cobrança"_s,
                           u"VR_DESPESA_COBRANCA"_s, 1, 0);
    // The same collection expense appears twice with opposite signs, each with its own column:
    // VR_DESPESA_COBRANCA adds it and NEGATIV_VR_DESP_COB subtracts it.
    chkMenosDespesa = caixa(u"chkMenosDespesa"_s, u"- Valor da Despesa de Cobrança"_s,
                            u"NEGATIV_VR_DESP_COB"_s, 2, 0);
    chkIof = caixa(u"chkIof"_s, u"- Valor do IOF"_s, u"VR_IOF"_s, 3, 0);
    chkDesconto = caixa(u"chkDesconto"_s, u"- Valor do Desconto"_s, u"VR_DESCONTO"_s, 0, 1);
    chkJuros = caixa(u"chkJuros"_s, u"+ Valor do Juros/Mora"_s, u"VR_MORA_JUROS"_s, 1, 1);
    chkOutrosCreditos = caixa(u"chkOutrosCreditos"_s, u"+ Valor de Outros Créditos"_s,
                              u"VR_OUTROS_CREDITOS"_s, 2, 1);
    // Starts with one column and no rows. The grid is not passed to vincula(), so its contents are
    // outside the column bindings and have to be loaded and saved separately.
    grdDadosAdicionais = new QTableWidget(0, 1, w);
    grdDadosAdicionais->setObjectName(u"grdDadosAdicionais"_s);
    grdDadosAdicionais->setHorizontalHeaderLabels({u"Dados Adicionais"_s});
    grdDadosAdicionais->horizontalHeader()->setStretchLastSection(true);
    grdDadosAdicionais->verticalHeader()->hide();
    btnAdicionar = new QPushButton(u"Adicionar"_s, w);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, w);
    btnRemover->setObjectName(u"btnRemover"_s);
    btnAjudaDadosAdic = new QToolButton(w);
    btnAjudaDadosAdic->setObjectName(u"btnAjudaDadosAdic"_s);
    btnAjudaDadosAdic->setText(u"?"_s);
    auto *ajudaOco = ajuda(w, u"btnAjudaOcorrencias"_s,
                           u"Caso necessário, informar código de ocorrência do arquivo de retorno "
                           "referente a liquidações avulsas (descontos e antecipações) para baixa "
                           "do título no ERP."_s);
    auto *ajudaCusto = ajuda(w, u"btnAjudaCusto"_s,
                             u"Caso especificado custo de emissão de boleto na carteira de "
                             "cobrança, será desconsiderado o mesmo nos parâmetros de emissão de "
                             "boletos."_s);

    int r = 0;
    const auto par = [&](int col, const QString &texto, QWidget *campo) {
        g->addWidget(rotulo(w, texto, campo), r, col);
        g->addWidget(campo, r, col + 1);
    };
    par(0, u"Sequência da remessa"_s, edtSeqRemessa);
    par(2, u"Dias Limite Baixa/Devol"_s, edtDiasBaixa);
    ++r;
    par(0, u"Ext do arq de retorno"_s, edtExtRetorno);
    par(2, u"Ext do arq de ret pós cap"_s, edtExtPosCap);
    ++r;
    auto *oco = new QHBoxLayout;
    // The casts give the list one element type: with both QLineEdit* and QToolButton* in the
    // braces, the loop would not compile. The help button comes last so that it stands to the
    // right of the three codes.
    for (QWidget *e : {static_cast<QWidget *>(edtOcoLiq1), static_cast<QWidget *>(edtOcoLiq2),
                       static_cast<QWidget *>(edtOcoLiq3), static_cast<QWidget *>(ajudaOco)})
        oco->addWidget(e);
    // One caption serves three fields, so it is a plain QLabel and not made by rotulo(): these
    // fields have no buddy label and no rotulo property. The same goes for the three "Outros
    // Dados" fields and for edtVlrCusto below.
    g->addWidget(new QLabel(u"Ocorrências de liquidações avulsas - Códigos 1 / 2 / 3 "_s, w), r, 0,
                 1, 2);
    g->addLayout(oco, r, 2, 1, 2);
    ++r;
    auto *outros = new QHBoxLayout;
    for (QLineEdit *e : {edtOutDad1, edtOutDad2, edtOutDad3})
        outros->addWidget(e);
    g->addWidget(new QLabel(u"Outros Dados da Configuração - 1 / 2 / 3"_s, w), r, 0);
    g->addLayout(outros, r, 1, 1, 3);
    ++r;
    auto *custo = new QHBoxLayout;
    // The two amounts of this row work as a pair: a boleto below edtVlrMinCusto is charged
    // edtVlrCusto. They are separate columns, so changing one leaves the other alone.
    custo->addWidget(edtVlrCusto);
    custo->addWidget(ajudaCusto);
    par(0, u"Boleto com valor inferior à"_s, edtVlrMinCusto);
    g->addWidget(new QLabel(u"Cobrar (Lâmina/Custo)"_s, w), r, 2);
    g->addLayout(custo, r, 3);
    ++r;
    auto *cap = new QHBoxLayout;
    cap->addWidget(lblNovoModeloCap);
    cap->addWidget(rgNovoModeloCap);
    cap->addWidget(btnAjudaModeloCap);
    g->addLayout(cap, r, 0, 1, 2);
    g->addWidget(rgNumTitulo, r, 2, 1, 2);
    ++r;
    par(0, u"Filial Cobrança"_s, cbbFilialCobranca);
    g->addWidget(rgDataPagto, r, 2, 1, 2);
    ++r;
    auto *desc = new QHBoxLayout;
    desc->addWidget(rgValidaDesc);
    desc->addWidget(ajudaDesc);
    g->addLayout(desc, r, 0, 1, 2);
    g->addWidget(rgApenasNFe, r, 2, 1, 2);
    ++r;
    g->addWidget(grpComposicao, r, 0, 1, 2);
    auto *dados = new QGridLayout;
    dados->addWidget(grdDadosAdicionais, 0, 0, 3, 1);
    dados->addWidget(btnAdicionar, 0, 1);
    dados->addWidget(btnRemover, 1, 1);
    dados->addWidget(btnAjudaDadosAdic, 2, 1, Qt::AlignTop);
    g->addLayout(dados, r, 2, 1, 2);
    // Here r is still 8, the row of the composition box and the grid, since no ++r follows it. The
    // spare height therefore goes to the grid itself, so that more of its rows can be seen, and
    // not to an empty row as on other pages.
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    vincula(u"SEQ_REMESSA"_s, edtSeqRemessa);
    // The column name misleads: EXTREMESSA holds the extension of the return file, and
    // EXTREMESSAPOSCAP that of the return file after capture. Both are bound to the return fields,
    // as the captions say.
    vincula(u"EXTREMESSA"_s, edtExtRetorno);
    vincula(u"EXTREMESSAPOSCAP"_s, edtExtPosCap);
    vincula(u"COD_OCO_LIQ1"_s, edtOcoLiq1);
    vincula(u"COD_OCO_LIQ2"_s, edtOcoLiq2);
    vincula(u"COD_OCO_LIQ3"_s, edtOcoLiq3);
    vincula(u"DIAS_BAIXA_DEVOL"_s, edtDiasBaixa);
    vincula(u"OUT_DAD_CONF1"_s, edtOutDad1);
    vincula(u"OUT_DAD_CONF2"_s, edtOutDad2);
    vincula(u"OUT_DAD_CONF3"_s, edtOutDad3);
    vincula(u"VLR_MINCUSEMI"_s, edtVlrMinCusto);
    vincula(u"VLR_CUSEMIBOL"_s, edtVlrCusto);
    vincula(u"NOVO_MODELO_CAP"_s, rgNovoModeloCap);
    vincula(u"NUM_TIT_BOLETO"_s, rgNumTitulo);
    vincula(u"COD_FIL_COBRANCA"_s, cbbFilialCobranca);
    vincula(u"TIPO_DATA_PAGTO"_s, rgDataPagto);
    vincula(u"VALIDA_DESC"_s, rgValidaDesc);
    vincula(u"PARAM_BOL_NF"_s, rgApenasNFe);
    return w;
}

QWidget *TfrmAssistenteConfigCarteiraCobranca::criaCaixasBancos()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    rgIntegracao =
        grupo(w, u"rgIntegracao"_s, u"Tipo de integração Caixas e Bancos"_s,
              {{u"0"_s, u"Lançamento consolidado"_s}, {u"1"_s, u"Lançamento individualizado"_s}},
              false, u"I"_s);
    // Explains the two options beside them. For a gross value of 100 with 2 of interest, 1 of fine
    // and 5 of discount, the consolidated option means one entry of 98, and the individual one
    // means three: 100, 3 and 5.
    auto *explica = new QLabel(u"1 lançamento: valor bruto + juros + multa - desconto\n\n"
                               "1 lançamento: valor bruto\n1 lançamento: juros + multa\n"
                               "1 lançamento: desconto"_s,
                               w);
    explica->setObjectName(u"lblIntegracao"_s);
    dblkcbbPortador = new QComboBox(w);
    dblkcbbPortador->setObjectName(u"dblkcbbPortador"_s);
    dblkcbbConta = new QComboBox(w);
    dblkcbbConta->setObjectName(u"dblkcbbConta"_s);
    dblkcbbPortadorCP = new QComboBox(w);
    dblkcbbPortadorCP->setObjectName(u"dblkcbbPortadorCP"_s);
    btnLimpaPortador = new QPushButton(u"Limpar Portador"_s, w);
    btnLimpaPortador->setObjectName(u"btnLimpaPortador"_s);
    btnLimpaConta = new QPushButton(u"Limpar Conta"_s, w);
    btnLimpaConta->setObjectName(u"btnLimpaConta"_s);
    btnLimpaPortadorCP = new QPushButton(u"Limpar Portador Contra-Partida"_s, w);
    btnLimpaPortadorCP->setObjectName(u"btnLimpaPortadorCP"_s);
    g->addWidget(rgIntegracao, 0, 0, 1, 2);
    g->addWidget(explica, 0, 2);
    g->addWidget(rotulo(w, u"Portador"_s, dblkcbbPortador), 1, 0);
    g->addWidget(dblkcbbPortador, 1, 1);
    g->addWidget(btnLimpaPortador, 1, 2, Qt::AlignLeft);
    g->addWidget(rotulo(w, u"Conta"_s, dblkcbbConta), 2, 0);
    g->addWidget(dblkcbbConta, 2, 1);
    g->addWidget(btnLimpaConta, 2, 2, Qt::AlignLeft);
    g->addWidget(rotulo(w, u"Portador (Contra-Partida)"_s, dblkcbbPortadorCP), 3, 0);
    g->addWidget(dblkcbbPortadorCP, 3, 1);
    g->addWidget(btnLimpaPortadorCP, 3, 2, Qt::AlignLeft);
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);
    // The lists have no empty entry for going back to "none", so each gets a button that clears
    // it. Each pair joins a button with the list it clears; a new clearable list needs only one
    // more pair.
    for (const auto &par :
         {std::pair{btnLimpaPortador, dblkcbbPortador}, std::pair{btnLimpaConta, dblkcbbConta},
          std::pair{btnLimpaPortadorCP, dblkcbbPortadorCP}}) {
        // Copied to a local so that the lambda captures the pointer itself. The pairs live in a
        // temporary list that is gone once the loop ends, and a reference to them would dangle by
        // the time of the click. Index -1 means no selection: currentData() is then an invalid
        // variant, which readers must accept.
        QComboBox *combo = par.second;
        connect(par.first, &QPushButton::clicked, combo, [combo] { combo->setCurrentIndex(-1); });
    }
    vincula(u"INTEGRACAO_CAIXAS_BANCOS"_s, rgIntegracao);
    vincula(u"COD_PORT"_s, dblkcbbPortador);
    vincula(u"COD_CTA"_s, dblkcbbConta);
    vincula(u"COD_PORT_CP"_s, dblkcbbPortadorCP);
    return w;
}

// The page of directories and files. The local pasta builds a whole row at a time, so the order of
// its calls is the order on screen.
QWidget *TfrmAssistenteConfigCarteiraCobranca::criaDiretorios()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    int r = 0;
    // Makes one row with caption, path field and "..." button, binds the field to coluna and moves
    // r to the next row. It captures the locals by reference, which is fine only because it is not
    // used after this method returns.
    const auto pasta = [&](const QString &nome, const QString &texto, const QString &coluna,
                           int tamanho) {
        QLineEdit *e = edit(w, nome, tamanho);
        auto *b = new QToolButton(w);
        // The button's name is the field's with the three-letter prefix replaced: "edtDirRemessa"
        // gives "btnDirRemessa". A nome without a prefix of exactly three letters would lose part
        // of its own text.
        b->setObjectName(u"btn"_s + nome.mid(3));
        b->setText(u"..."_s);
        // Captures this and e by value, unlike the enclosing lambda: the click comes long after
        // the method has returned, when its locals no longer exist.
        connect(b, &QToolButton::clicked, this, [this, e] { e->setText(EscolheDiretorio()); });
        g->addWidget(rotulo(w, texto, e), r, 0);
        g->addWidget(e, r, 1);
        g->addWidget(b, r, 2);
        // Lets code that holds the field reach its button, as rotulo does for the caption. Hiding
        // a whole row takes all three: the field, its rotulo and its botao.
        e->setProperty("botao", QVariant::fromValue(static_cast<QObject *>(b)));
        vincula(coluna, e);
        ++r;
        return e;
    };
    edtDirRemessa = pasta(u"edtDirRemessa"_s, u"Remessa"_s, u"DIRREMESSA"_s, 80);
    edtDirRetorno = pasta(u"edtDirRetorno"_s, u"Retorno"_s, u"DIRRETORNO"_s, 80);
    edtDirLogo = pasta(u"edtDirLogo"_s, u"Logotipos (banco)"_s, u"DIRARQLOGOTIPO"_s, 80);
    edtDirImagens = pasta(u"edtDirImagens"_s, u"Imagens"_s, u"DIRARQIMAGENS"_s, 80);
    // Limited to 60 characters, where the other paths on this page allow 80.
    edtArqConfig = pasta(u"edtArqConfig"_s, u"Arquivo de configuração personalizado"_s,
                         u"DIRCONFIGBOLETO"_s, 60);
    edtDirBoletosEmail =
        pasta(u"edtDirBoletosEmail"_s, u"Boletos - Envio por E-mail"_s, u"DIRARQBOLETOSHTML"_s, 80);
    edtArqImpressao =
        pasta(u"edtArqImpressao"_s, u"Arquivo de Impressão"_s, u"DIR_IMPRESSAO_ACBR"_s, 80);
    btnAjustarLayout = new QPushButton(u"Ajustar Layout"_s, w);
    btnAjustarLayout->setObjectName(u"btnAjustarLayout"_s);
    // pasta has already moved on, so the row of the field just made is r - 1: seven rows have been
    // built, r is 7 and the button goes in row 6, next to edtArqImpressao. This line must stay
    // between that call and the next one, or the button lands beside another field.
    g->addWidget(btnAjustarLayout, r - 1, 3);
    // Carries the same caption as edtArqImpressao; the two rows differ only in object name and
    // column. Code that looks for one of them must not go by the caption.
    edtArqImpressaoWeb =
        pasta(u"edtArqImpressaoWeb"_s, u"Arquivo de Impressão"_s, u"ARQ_IMPRESSAO_WEB"_s, 80);
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    return w;
}

QWidget *TfrmAssistenteConfigCarteiraCobranca::criaFidc()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    // The yes/no choice stands outside the registration box, so the box can be disabled or hidden
    // without taking away the control that turns it back on.
    rgFidc = grupo(w, u"rgFidc"_s, u"Utiliza FIDC"_s, simNao);
    auto *grp = new QGroupBox(u"Cadastro FIDC"_s, w);
    grp->setObjectName(u"grpCadastroFidc"_s);
    auto *g = new QGridLayout(grp);
    edtBeneficiario = edit(grp, u"edtBeneficiario"_s, 100, true);
    // Eighteen characters is the length of a CNPJ with its punctuation: 14 digits, two points, a
    // slash and a hyphen. The filter admits those characters but not their positions, and the
    // hyphen is last in the brackets so that it counts as itself and not as a range. The text may
    // thus come with or without punctuation.
    edtCnpjFidc = edit(grp, u"edtCnpjFidc"_s, 18);
    filtro(edtCnpjFidc, u"[0-9./-]*"_s);
    edtEnderecoFidc = edit(grp, u"edtEnderecoFidc"_s, 50, true);
    edtNumeroFidc = edit(grp, u"edtNumeroFidc"_s, 50, true);
    edtBairroFidc = edit(grp, u"edtBairroFidc"_s, 50, true);
    edtCidadeFidc = edit(grp, u"edtCidadeFidc"_s, 50, true);
    // Created without items; this method does not fill in the states.
    cbbUfFidc = new QComboBox(grp);
    cbbUfFidc->setObjectName(u"cbbUfFidc"_s);
    int r = 0;
    // The first element spells out its type and the braces after it take the same one; without it
    // the compiler could not deduce the list's type. The order of the list is the order of the
    // rows on screen.
    for (auto [texto, campo] : {std::pair<QString, QWidget *>{u"Beneficiário"_s, edtBeneficiario},
                                {u"CNPJ "_s, edtCnpjFidc},
                                {u"Endereço "_s, edtEnderecoFidc},
                                {u"Número "_s, edtNumeroFidc},
                                {u"Bairro"_s, edtBairroFidc},
                                {u"Cidade "_s, edtCidadeFidc},
                                {u"UF "_s, cbbUfFidc}}) {
        g->addWidget(rotulo(grp, texto, campo), r, 0);
        g->addWidget(campo, r++, 1);
    }
    g->setColumnStretch(1, 1);
    l->addWidget(rgFidc);
    l->addWidget(grp);
    l->addStretch();
    vincula(u"FIDC"_s, rgFidc);
    vincula(u"BENEFICIARIO_FIDC"_s, edtBeneficiario);
    vincula(u"CNPJ_FIDC"_s, edtCnpjFidc);
    vincula(u"ENDERECO_FIDC"_s, edtEnderecoFidc);
    vincula(u"NUMERO_FIDC"_s, edtNumeroFidc);
    vincula(u"BAIRRO_FIDC"_s, edtBairroFidc);
    vincula(u"CIDADE_FIDC"_s, edtCidadeFidc);
    vincula(u"UF_FIDC"_s, cbbUfFidc);
    return w;
}

// The export page. Nothing here is bound with vincula(): the portfolio and the folder are input
// for the export, not columns of the portfolio being edited.
QWidget *TfrmAssistenteConfigCarteiraCobranca::criaExportar()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    // A separate list from cbbCarteira on the start page. Both are created empty, and filling or
    // selecting in one does not affect the other.
    cbbCarteiraExp = new QComboBox(w);
    cbbCarteiraExp->setObjectName(u"cbbCarteiraExp"_s);
    edtDirExportar = edit(w, u"edtDirExportar"_s);
    auto *b = new QToolButton(w);
    b->setObjectName(u"btnDirExportar"_s);
    b->setText(u"..."_s);
    connect(b, &QToolButton::clicked, this,
            [this] { edtDirExportar->setText(EscolheDiretorio()); });
    btnExportar = new QPushButton(u"Exportar"_s, w);
    btnExportar->setObjectName(u"btnExportar"_s);
    g->addWidget(rotulo(w, u"Carteira"_s, cbbCarteiraExp), 0, 0);
    g->addWidget(cbbCarteiraExp, 0, 1);
    g->addWidget(rotulo(w, u"Diretório"_s, edtDirExportar), 1, 0);
    g->addWidget(edtDirExportar, 1, 1);
    g->addWidget(b, 1, 2);
    g->addWidget(btnExportar, 2, 1, Qt::AlignLeft);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);
    return w;
}

// The import page. As on the export page, the path is no portfolio column and so is not bound. The
// button is only created here; what it does is not connected in this method.
QWidget *TfrmAssistenteConfigCarteiraCobranca::criaImportar()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    edtArqImportar = edit(w, u"edtArqImportar"_s);
    auto *b = new QToolButton(w);
    b->setObjectName(u"btnArqImportar"_s);
    b->setText(u"..."_s);
    connect(b, &QToolButton::clicked, this, [this] {
        ui::PedidoArquivo pedido;
        pedido.tipo = ui::PedidoArquivo::Tipo::Abrir;
        pedido.titulo = u"Importar"_s;
        pedido.filtro = u"Arquivos texto (*.txt)"_s;
        // An empty answer leaves the field as it was, so a path chosen or typed before is not lost
        // when no file is picked. The field can also be typed into, so the path need not come from
        // this dialog or end in .txt.
        const QString arquivo = ui::EscolheArquivo(pedido);
        if (!arquivo.isEmpty())
            edtArqImportar->setText(arquivo);
    });
    btnImportar = new QPushButton(u"Importar"_s, w);
    btnImportar->setObjectName(u"btnImportar"_s);
    g->addWidget(rotulo(w, u"Diretório"_s, edtArqImportar), 0, 0);
    g->addWidget(edtArqImportar, 0, 1);
    g->addWidget(b, 0, 2);
    g->addWidget(btnImportar, 1, 1, Qt::AlignLeft);
    g->setRowStretch(2, 1);
    g->setColumnStretch(1, 1);
    return w;
}

// The closing page. Both buttons are only created here, with no click connected; they are kept in
// members so that the wizard can attach ending and starting over to them.
QWidget *TfrmAssistenteConfigCarteiraCobranca::criaFim()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *texto = new QLabel(u"Obrigado por utilizar o Assistente de Configuração de Carteira de "
                             "Cobrança Tarvo!\n\nO que deseja fazer agora?"_s,
                             w);
    texto->setObjectName(u"lblFim"_s);
    texto->setWordWrap(true);
    btnEncerrar = new QPushButton(u"Encerrar"_s, w);
    btnEncerrar->setObjectName(u"btnEncerrar"_s);
    btnVoltarInicio = new QPushButton(u"Voltar ao início"_s, w);
    btnVoltarInicio->setObjectName(u"btnVoltarInicio"_s);
    l->addWidget(texto);
    auto *b = new QHBoxLayout;
    b->addWidget(btnEncerrar);
    b->addWidget(btnVoltarInicio);
    b->addStretch();
    l->addLayout(b);
    l->addStretch();
    return w;
}

} // namespace tarvo::receivables
