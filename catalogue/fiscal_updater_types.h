#pragma once

// What the fiscal updater's steps hand to each other and to the run: the operation chosen in
// step 1, the model and the work rows of step 2, the step-3 filters as the user set them and the
// product list they produced, and the step-4 "Substitui" box. The wizard and the selection fill
// an AtualizacaoFiscal; the run (fiscal_updater_run.h) reads it and writes nothing back.
//
// Rows are maps from the column names below to values; a null value is an empty field. Numbers
// are doubles (or ints for COD_FISCAL, MOTIVO_DESONERACAO, COD_PROD), texts QStrings.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tarvo::catalogue {

// Step 1; the values are the radio group's indexes.
enum class OperacaoFiscal : int {
    CriarNova = 0,  // "Criar nova tributação"
    Copiar = 1,     // "Copiar tributação entre produtos"
    Atualizar = 2,  // "Atualizar tributação entre produtos"
    CopiaTotal = 3, // "Cópia total de tributação entre produtos"
};

inline QString legendaOperacaoFiscal(OperacaoFiscal operacao)
{
    switch (operacao) {
    case OperacaoFiscal::CriarNova:
        return QStringLiteral("Criar nova tributação");
    case OperacaoFiscal::Copiar:
        return QStringLiteral("Copiar tributação entre produtos");
    case OperacaoFiscal::Atualizar:
        return QStringLiteral("Atualizar tributação entre produtos");
    case OperacaoFiscal::CopiaTotal:
        return QStringLiteral("Cópia total de tributação entre produtos");
    }
    return QString();
}

// One row of tax data keyed by column name.
using LinhaAtualizador = QVariantMap;

// The work row fields (cdsAtualizacao), in order. CFOP is 5 characters, like the fiscal line's.
inline const QStringList &camposLinhaTrabalho()
{
    static const QStringList campos = {
        QStringLiteral("COD_PROD"),           QStringLiteral("CFOP"),
        QStringLiteral("UF"),                 QStringLiteral("COD_FISCAL"),
        QStringLiteral("TEXTO_FISCAL"),       QStringLiteral("ICMS"),
        QStringLiteral("BASEICMS"),           QStringLiteral("ST_PERC_MVA"),
        QStringLiteral("ST_ALIQ_ICMS_INTERNA"), QStringLiteral("ST_RED_BC_ICMS_INTERNA"),
        QStringLiteral("CARGA_MEDIA_ST"),     QStringLiteral("IVA_ST"),
        QStringLiteral("ALIQ_PIS"),           QStringLiteral("ALIQ_COFINS"),
        QStringLiteral("IPI"),                QStringLiteral("CST_PIS"),
        QStringLiteral("CST_COFINS"),         QStringLiteral("CST_IPI"),
        QStringLiteral("VLR_PAUTA_IPI"),      QStringLiteral("UNID_TRIB"),
        QStringLiteral("FATOR_QTD_TRIB"),     QStringLiteral("COD_ENQUAD_IPI"),
        QStringLiteral("MOD_BC_ICMS"),        QStringLiteral("MOD_BC_ICMS_ST"),
        QStringLiteral("ORIGEM_MERC"),        QStringLiteral("CEST"),
        QStringLiteral("ALIQ_ICMS_INTERNA"),  QStringLiteral("PERC_FCP"),
        QStringLiteral("VLR_PAUTA_ICMS_INTERNA"), QStringLiteral("VLR_PAUTA_ICMS_ST"),
        QStringLiteral("ALIQ_ICMS_EFETIVO"),  QStringLiteral("RED_BC_ICMS_EFETIVO"),
        QStringLiteral("ALIQ_ICMS_DESONERADO"), QStringLiteral("MOTIVO_DESONERACAO"),
        QStringLiteral("SELECIONA")};
    return campos;
}

// The product list's columns (adodtsFiltros): the model query's plus the product's CEST.
inline const QStringList &colunasListaProdutos()
{
    static const QStringList colunas = {
        QStringLiteral("COD_PROD"),           QStringLiteral("DESCRICAO"),
        QStringLiteral("CFOP"),               QStringLiteral("UF"),
        QStringLiteral("COD_FISCAL"),         QStringLiteral("ORIG_MERC"),
        QStringLiteral("ICMS"),               QStringLiteral("BASEICMS"),
        QStringLiteral("ST_PERC_MVA"),        QStringLiteral("ST_ALIQ_ICMS_INTERNA"),
        QStringLiteral("ST_RED_BC_ICMS_INTERNA"), QStringLiteral("CARGA_MEDIA_ST"),
        QStringLiteral("IVA_ST"),             QStringLiteral("ALIQ_PIS"),
        QStringLiteral("CST_PIS"),            QStringLiteral("ALIQ_COFINS"),
        QStringLiteral("CST_COFINS"),         QStringLiteral("IPI"),
        QStringLiteral("CST_IPI"),            QStringLiteral("UNID_TRIB"),
        QStringLiteral("FATOR_QTD_TRIB"),     QStringLiteral("MOD_BC_ICMS"),
        QStringLiteral("MOD_BC_ICMS_ST"),     QStringLiteral("VLR_PAUTA_IPI"),
        QStringLiteral("COD_ENQUAD_IPI"),     QStringLiteral("ORIGEM_MERC"),
        QStringLiteral("ALIQ_ICMS_INTERNA"),  QStringLiteral("PERC_FCP"),
        QStringLiteral("VLR_PAUTA_ICMS_INTERNA"), QStringLiteral("VLR_PAUTA_ICMS_ST"),
        QStringLiteral("ALIQ_ICMS_EFETIVO"),  QStringLiteral("RED_BC_ICMS_EFETIVO"),
        QStringLiteral("ALIQ_ICMS_DESONERADO"), QStringLiteral("MOTIVO_DESONERACAO"),
        QStringLiteral("TIPO_INF_FISC"),      QStringLiteral("CEST")};
    return colunas;
}

// Step 2's model choice and model product.
struct ModeloAtualizador {
    bool utilizaModelo = true;   // "Utilizar modelo" / "NÃO utilizar modelo"
    QString codigo;              // model code as typed (may be blank)
    QString descricao;
};

// Step 3's filters as the user left them; the run only summarises them in the log.
struct FiltroAtualizador {
    bool filtrar = false;        // "Filtrar"; false: "TODOS"
    QString ncm;
    QString classe;              // chosen class code; empty: none
    QString codProd;             // the code field's text
    QString descricao;           // the description field's text
    bool porSemelhanca = true;
    int opcaoRegraCfop = 0;      // 0 "Que exista registro com os dados", 1 "Que NÃO exista …"
    QString cfopRegra;           // empty: none
    QString ufRegra;             // empty: none
    bool incluiResumido = false; // "Inclui produtos com modelo fiscal resumido"
    QString origem;              // origin code; empty: none
    QString origemTexto;         // the origin box's shown text
    QString textoFiscal;         // chosen fiscal text code; empty: none
};

// Captions of the CFOP rule's options.
inline QString legendaRegraCfop(int opcao)
{
    return opcao == 1 ? QStringLiteral("Que NÃO exista registro com os dados")
                      : QStringLiteral("Que exista registro com os dados");
}

// Everything the run needs.
struct AtualizacaoFiscal {
    OperacaoFiscal operacao = OperacaoFiscal::CriarNova;
    ModeloAtualizador modelo;
    // Operations 0 to 2: one row; operation 3: one per model line, SELECIONA "S" or "N".
    QList<LinhaAtualizador> linhasTrabalho;
    // Operation 2: the work fields (names of camposLinhaTrabalho) whose step-2 field was filled
    // (a box with a choice; a number field with text). The others keep the product's value.
    QSet<QString> camposPreenchidos;
    FiltroAtualizador filtro;
    // Whether step 3 opened the product list; the run refuses a closed one.
    bool listaProdutosAberta = false;
    QList<LinhaAtualizador> produtos; // in list order
    bool substitui = false;           // step 4 "Substitui tributação já existente no produto"
};

} // namespace tarvo::catalogue
