/*
 * Keeps the tax lines of one product in a cached dataset, from setup and opening through editing
 * and copying from a model product to saving. One column list feeds both the SELECT text and the
 * dataset's fields, and preparaLinhasFiscais has to run first so that the titles, lookups and post
 * checks exist. Posts made while editing or copying pass through verificaLinhaFiscal, which fills
 * the keys and refuses duplicates; the save suspends it while it writes the final keys, then
 * applies the cache. The fiscal text register has its own path: access query, window, then a
 * reload of the list behind the lookups.
 */
#include "catalogue/product_fiscal_lines.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"

namespace tarvo::catalogue {

namespace {

using db::FieldType;

QString texto(const char *s)
{
    // The column list holds accented titles as UTF-8 bytes, so a conversion with another encoding
    // would garble a title such as "Código".
    return QString::fromUtf8(s);
}

QString listaColunas()
{
    QStringList nomes;
    for (const ColunaLinhaFiscal &c : colunasLinhaFiscal())
        nomes.append(texto(c.nome));
    return nomes.join(QStringLiteral(", "));
}

// The condition goes into the SQL text as it stands, so values belong in ? placeholders filled
// through setParams. Being the tail of the statement, it may also carry an ORDER BY.
QString selecaoLinhas(const QString &condicao)
{
    return QStringLiteral("SELECT ") + listaColunas() +
           QStringLiteral(" FROM CE_PRODUTOS_TRIB WHERE ") + condicao;
}

bool preenchido(const QVariant &valor)
{
    // A text of blanks counts as not filled, but a numeric 0 counts as filled because its text is
    // "0". Amounts where 0 means nothing to copy go through acimaDeZero instead.
    return !valor.isNull() && !valor.toString().trimmed().isEmpty();
}

bool acimaDeZero(const QVariant &valor)
{
    // Text that is not a number converts to 0 and so fails the test, as do null and negative
    // values.
    return !valor.isNull() && valor.toDouble() > 0;
}

// Stops the post checks while the save stamps the lines, so that the stamp is what is kept.
class SemVerificacao {
public:
    // The handler is saved in the initializer list, before the body clears it; clearing first
    // would save an empty handler and lose the checks for good.
    explicit SemVerificacao(db::Dataset &linhas) : linhas_(linhas), salvo_(linhas.BeforePost)
    {
        linhas_.BeforePost = nullptr;
    }
    // Restoring in the destructor also covers a post that throws during the stamping: the dataset
    // gets its checks back before the error reaches the caller.
    ~SemVerificacao() { linhas_.BeforePost = salvo_; }
    // A copy would put the handler back when it went out of scope, while the first object still
    // relies on the checks being off.
    SemVerificacao(const SemVerificacao &) = delete;
    SemVerificacao &operator=(const SemVerificacao &) = delete;

private:
    db::Dataset &linhas_;
    db::Dataset::Handler salvo_;
};

} // namespace

const QList<ColunaLinhaFiscal> &colunasLinhaFiscal()
{
    // The SELECT text and the dataset's fields are both built from this list, so a column added
    // here reaches both. Copying from a model does not follow it: despejaLinhasFiscaisModelo names
    // its columns itself. Scale and display format are independent, as with PERC_FCP, which has
    // scale 4 and a format with two decimals.
    static const QList<ColunaLinhaFiscal> colunas{
        {"COD_EMP", FieldType::Integer, 0, -1, "", "", false},
        {"COD_PROD", FieldType::Integer, 0, -1, "", "", false},
        {"CFOP", FieldType::String, 5, -1, "CFOP", "", true},
        {"UF", FieldType::String, 2, -1, "UF", "", true},
        {"ALIQ_ICMS", FieldType::Numeric, 0, 2, "Aliq ICMS", "0.00", true},
        {"RED_BC_ICMS", FieldType::Numeric, 0, 2, "Red BC ICMS", "0.00", false},
        {"COD_FISCAL", FieldType::Integer, 0, -1, "Código", "", false},
        {"ST_PERC_MVA", FieldType::Numeric, 0, 2, "% MVA", "0.00", false},
        {"ST_ALIQ_ICMS_INTERNA", FieldType::Numeric, 0, 2, "Aliq ICMS ST", "0.00", false},
        {"IVA_ST", FieldType::Numeric, 0, 2, "IVA ST", "", false},
        {"CARGA_MEDIA_ST", FieldType::Numeric, 0, 2, "Carga Média - ICMS ST", "0.00", false},
        {"ST_RED_BC_ICMS_INTERNA", FieldType::Numeric, 0, 2, "Red BC ICMS ST", "0.00", false},
        {"PERC_DIFER_ICMS", FieldType::Numeric, 0, 2, "% Diferimento ICMS", "0.00", false},
        {"CST_PIS", FieldType::String, 2, -1, "CST PIS", "", false},
        {"ALIQ_PIS", FieldType::Numeric, 0, 2, "Aliq PIS", "0.00", false},
        {"CST_COFINS", FieldType::String, 2, -1, "CST COFINS", "", false},
        {"ALIQ_COFINS", FieldType::Numeric, 0, 2, "Aliq COFINS", "0.00", false},
        {"CST_IPI", FieldType::String, 2, -1, "CST IPI", "", false},
        {"ALIQ_IPI", FieldType::Numeric, 0, 2, "Aliq IPI", "0.00", false},
        {"COD_ENQUAD_IPI", FieldType::String, 3, -1, "Cód Enq IPI", "", false},
        {"TRIB_LEI_TRANSP_NFE", FieldType::Numeric, 0, 2, "Trib Lei da Transp NFe", "#,##0.00",
         false},
        {"ORIGEM_MERC", FieldType::String, 1, -1, "Orig Merc", "", false},
        {"UNID_TRIB", FieldType::String, 5, -1, "Unid Trib", "", false},
        {"PROCODBAR_TRIB", FieldType::String, 25, -1, "EAN Tributável", "", false},
        {"MOD_BC_ICMS", FieldType::String, 1, -1, "Mod BC ICMS", "", false},
        {"MOD_BC_ICMS_ST", FieldType::String, 1, -1, "Mod BC ICMS ST", "", false},
        {"FATOR_QTD_TRIB", FieldType::Numeric, 0, 3, "Fator Qtd Tributável", "0.000", false},
        {"VLR_PAUTA_IPI", FieldType::Numeric, 0, 4, "Vlr Pauta IPI", "0.0000", false},
        {"ALIQ_ICMS_INTERNA", FieldType::Numeric, 0, 4, "Alíq ICMS Interna da UF de destino",
         "#,##0.00", false},
        {"PERC_FCP", FieldType::Numeric, 0, 4, "% Fundo de Combate à Pobreza", "#,##0.00", false},
        {"VLR_PAUTA_ICMS_INTERNA", FieldType::Numeric, 0, 4, "Vlr Pauta ICMS Interna", "0.0000",
         false},
        {"VLR_PAUTA_ICMS_ST", FieldType::Numeric, 0, 4, "Vlr Pauta ICMS ST", "0.0000", false},
        {"ALIQ_ICMS_EFETIVO", FieldType::Numeric, 0, 4, "Aliq ICMS Efetivo", "0.0000", false},
        {"RED_BC_ICMS_EFETIVO", FieldType::Numeric, 0, 4, "Red BC ICMS Efetivo", "0.0000", false},
        {"COD_CONTA_CONTABIL", FieldType::String, 60, -1, "Conta Contábil (Obrigações Acessórias)",
         "", false},
        {"ALIQ_ICMS_DESONERADO", FieldType::Numeric, 0, 2, "Aliq ICMS Desonerado", "0.0000", false},
        {"MOTIVO_DESONERACAO", FieldType::Integer, 0, -1, "Cód Motivo Desoneração", "", false},
        {"ENVIA_COD_BENEFICIO_FISCAL", FieldType::String, 1, -1, "Envia Código Benefício Fiscal",
         "", false},
        {"COD_BENEFICIO_FISCAL", FieldType::String, 10, -1, "Cód. Benefício Fiscal", "", false},
        {"TIPO_CALCULO", FieldType::String, 1, -1, "Tipo Calculo ST", "", false},
    };
    return colunas;
}

// ---------------------------------------------------------------- the dataset

void preparaLinhasFiscais(db::Dataset &linhas, db::Dataset *textosFiscais,
                          ContextoLinhasFiscais contexto)
{
    // The fields are rebuilt from nothing below, so the dataset is closed first and a second call
    // does not add the same columns twice.
    if (linhas.Active())
        linhas.Close();
    linhas.clearFields();
    linhas.setName(QStringLiteral("adodtsProd_Trib"));
    for (const ColunaLinhaFiscal &c : colunasLinhaFiscal()) {
        db::Field &f =
            linhas.addField(texto(c.nome), c.tipo, db::FieldKind::Data, c.tamanho, c.escala);
        const QString titulo = texto(c.titulo);
        // A column without a title is hidden but still labelled with its own name: COD_EMP is
        // invisible and has the label "COD_EMP", so no field ends up with an empty label.
        f.SetVisible(!titulo.isEmpty());
        f.SetDisplayLabel(titulo.isEmpty() ? texto(c.nome) : titulo);
        f.SetDisplayFormat(texto(c.formato));
        f.SetRequired(c.obrigatoria);
    }
    if (textosFiscais) {
        // The line stores just COD_FISCAL; each lookup finds the row of the text list with the
        // same COD_FISCAL and shows one of its columns. They are not in colunasLinhaFiscal, so the
        // SELECT never asks CE_PRODUTOS_TRIB for them.
        const auto lookup = [&](const char *nome, int tamanho, const char *resultado,
                                const char *titulo) {
            db::Field &f = linhas.addLookupField(texto(nome), FieldType::String, tamanho,
                                                 QStringLiteral("COD_FISCAL"), *textosFiscais,
                                                 QStringLiteral("COD_FISCAL"), texto(resultado));
            f.SetDisplayLabel(texto(titulo));
            return &f;
        };
        lookup("TEXTO_FISCAL", 60, "DESCRICAO", "Texto Fiscal");
        lookup("CST_ICMS", 5, "TRIB_ICMS", "CST ICMS")->SetReadOnly(true);
        lookup("CFOP_AUX", 6, "CFOP_AUX", "CFOP Aux")->SetReadOnly(true);
    }
    db::Field &auto_ =
        linhas.addField(QStringLiteral("PRE_AUTO"), FieldType::Integer, db::FieldKind::Calculated);
    auto_.SetDisplayLabel(QStringLiteral("Auto"));
    // The picture is the same for every line, so the value is computed here and needs no column in
    // the table.
    linhas.OnCalcFields = [](db::Dataset &d) {
        d.FieldByName(QStringLiteral("PRE_AUTO")).SetValue(imagemPreenchimentoAutomatico);
    };
    // The handler keeps the callbacks and calls them at each post, not now, so a post follows the
    // product that is current at that moment. Whatever the callbacks refer to must live as long as
    // the dataset can post.
    linhas.BeforePost = [contexto = std::move(contexto)](db::Dataset &d) {
        verificaLinhaFiscal(d, contexto);
    };
    linhas.setUpdateTable(QStringLiteral("CE_PRODUTOS_TRIB"));
    // With cached updates a post or delete stays in memory until GravaTributacaoProduto applies
    // it, which is what lets CancelaLinhasFiscais undo the edits.
    linhas.SetCachedUpdates(true);
    linhas.setSql(selecaoLinhas(QStringLiteral("COD_PROD IS NULL")));
    linhas.setParams({});
}

void abreLinhasFiscais(db::Dataset &linhas, int empresa, int produto)
{
    if (linhas.Active())
        linhas.Close();
    linhas.setSql(selecaoLinhas(QStringLiteral("COD_EMP = ? AND COD_PROD = ? ORDER BY CFOP")));
    // The values follow the order of the placeholders, company and then product; both are
    // integers, so swapping them would raise no error and would read the wrong lines.
    linhas.setParams({empresa, produto});
    linhas.Open();
}

void abreListaTextosFiscais(db::Dataset &textosFiscais)
{
    // An open list keeps the rows it has read; closing it makes Open run the query again and bring
    // in texts changed since.
    if (textosFiscais.Active())
        textosFiscais.Close();
    textosFiscais.setName(QStringLiteral("adodts_Fiscal"));
    textosFiscais.setSql(QStringLiteral("SELECT * FROM CE_FISCAL ORDER BY COD_FISCAL"));
    textosFiscais.Open();
}

QString msgLinhaFiscalDuplicada(const QString &cfop, const QString &uf)
{
    // Both values go into one arg call, which replaces %1 and %2 together. With two chained calls,
    // a CFOP text containing "%2" would itself be replaced.
    return QStringLiteral("Já existe uma linha fiscal com o CFOP %1 e a UF %2 para este produto. "
                          "Altere a linha existente ou informe outro CFOP ou UF.")
        .arg(cfop, uf);
}

// Runs as the BeforePost handler: it changes the record about to be posted, and an Error thrown
// here stops that post. It tells a duplicate by comparing the record with the other rows in the
// dataset, without a query.
void verificaLinhaFiscal(db::Dataset &linhas, const ContextoLinhasFiscais &contexto)
{
    // Fields can be written only while a record is being edited or inserted, so in other states
    // there is nothing to fill or check.
    const db::DatasetState estado = linhas.State();
    if (estado != db::DatasetState::Edit && estado != db::DatasetState::Insert)
        return;
    // A callback that is not set leaves the column as it is, so a dataset prepared without a
    // context keeps the keys its lines already have.
    if (contexto.empresa)
        linhas.FieldByName(QStringLiteral("COD_EMP")).SetValue(contexto.empresa());
    if (contexto.produto)
        linhas.FieldByName(QStringLiteral("COD_PROD")).SetValue(contexto.produto());
    db::Field &envia = linhas.FieldByName(QStringLiteral("ENVIA_COD_BENEFICIO_FISCAL"));
    if (envia.AsString().trimmed().isEmpty())
        envia.SetValue(QStringLiteral("S"));

    // Invoices find a line by CFOP and UF: a second line with both equal would be picked
    // arbitrarily. The dataset holds every line of the product, so the cache is enough here.
    const db::Field &cfopField = linhas.FieldByName(QStringLiteral("CFOP"));
    const db::Field &ufField = linhas.FieldByName(QStringLiteral("UF"));
    // Both sides are trimmed and compared without regard to case, so "sp " and "SP" are the same
    // state and the second line is refused.
    const QString cfop = cfopField.AsString().trimmed();
    const QString uf = ufField.AsString().trimmed();
    if (cfop.isEmpty() || uf.isEmpty())
        return; // the required check refuses an empty one
    // The line being posted is itself among the view rows. Without skipping it, changing just the
    // rate of an existing line would find its own CFOP and UF and be refused as a duplicate.
    const int atual = linhas.currentViewRow();
    for (int row = 0; row < linhas.viewRowCount(); ++row) {
        if (row == atual)
            continue;
        if (linhas.valueAt(row, cfopField)
                    .toString()
                    .trimmed()
                    .compare(cfop, Qt::CaseInsensitive) == 0 &&
            linhas.valueAt(row, ufField).toString().trimmed().compare(uf, Qt::CaseInsensitive) == 0)
            throw Error(msgLinhaFiscalDuplicada(cfop, uf.toUpper()));
    }
}

// ---------------------------------------------------------------- the tab's operations

bool adicionaLinhaFiscal(db::Dataset &linhas, bool produtoEditando, bool modeloDetalhado)
{
    if (!produtoEditando || !modeloDetalhado)
        return false;
    // The new line is left open for typing; its keys and defaults are filled by
    // verificaLinhaFiscal when it is posted.
    linhas.Append();
    return true;
}

QString perguntaExclusaoLinhaFiscal(const db::Dataset &linhas)
{
    const QString pergunta = QStringLiteral("Tem certeza que deseja excluir este registro?");
    if (linhas.IsEmpty())
        return pergunta;
    // A line just appended may have no CFOP yet; the plain question is then asked, since there is
    // nothing to identify the line by.
    const QString cfop = linhas.FieldByName(QStringLiteral("CFOP")).AsString();
    if (cfop.trimmed().isEmpty())
        return pergunta;
    return QStringLiteral("CFOP: ") + cfop + QStringLiteral("UF: ") +
           linhas.FieldByName(QStringLiteral("UF")).AsString() + QStringLiteral("\n ") + pergunta;
}

bool excluiLinhaFiscal(db::Dataset &linhas, bool produtoEditando)
{
    if (!produtoEditando)
        return false;
    // The second argument makes No the default answer, so a hasty Enter does not delete the line.
    if (!ConfirmacaoSistema(perguntaExclusaoLinhaFiscal(linhas), QStringLiteral("N")))
        return false;
    if (linhas.IsEmpty())
        return false;
    // The deletion goes to the cache; the table keeps the row until the save applies the updates.
    linhas.Delete();
    return true;
}

bool colunaAbreTextosFiscais(const QString &coluna)
{
    // These are the stored code and the three lookups that depend on it, so a double-click on any
    // of them leads to the same register. The comparison ignores case.
    for (const char *nome : {"COD_FISCAL", "TEXTO_FISCAL", "CST_ICMS", "CFOP_AUX"}) {
        if (coluna.compare(texto(nome), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

AcaoDuploClique acaoDuploCliqueGrade(const QString &coluna, bool produtoEditando,
                                     bool modeloResumido)
{
    // Tested before the column, so outside editing, or under the summary model, even the PRE_AUTO
    // picture does nothing.
    if (!produtoEditando || modeloResumido)
        return AcaoDuploClique::Nenhuma;
    if (coluna.compare(QStringLiteral("PRE_AUTO"), Qt::CaseInsensitive) == 0)
        return AcaoDuploClique::PreenchimentoAutomatico;
    if (colunaAbreTextosFiscais(coluna))
        return AcaoDuploClique::AbreTextosFiscais;
    return AcaoDuploClique::Nenhuma;
}

// ---------------------------------------------------------------- fiscal text register

QStringList formulariosTextosFiscais()
{
    return {QStringLiteral("UF_frmTextosFiscais"), QStringLiteral("TfrmTextosFiscais")};
}

AcessoTextosFiscais consultaAcessoTextosFiscais(db::Database &db, int empresa, int usuario,
                                                QString *erro)
{
    const QStringList formularios = formulariosTextosFiscais();
    try {
        // SELECT 1 cannot give a null for a row it finds, so a null result means that no menu item
        // matched. The query has exactly two placeholders for form names; a third name in
        // formulariosTextosFiscais would also need another OR and another parameter.
        const QVariant achou =
            db.scalar(QStringLiteral("SELECT 1 FROM TMENU MEN INNER JOIN TUSUARIOS_MENU USU"
                                     " ON USU.SISTEMA = MEN.SISTEMA AND USU.MENU = MEN.MENU"
                                     " AND USU.ITEM = MEN.ITEM"
                                     " WHERE USU.COD_EMPRESA = ? AND USU.COD_USER = ?"
                                     " AND (MEN.FORMUL = ? OR MEN.FORMUL = ?)"),
                      {empresa, usuario, formularios.at(0), formularios.at(1)});
        return achou.isNull() ? AcessoTextosFiscais::SemAcesso : AcessoTextosFiscais::Permitido;
    } catch (const db::DbError &e) {
        if (erro)
            *erro = e.originalMessage();
    } catch (const Error &e) {
        if (erro)
            *erro = e.message();
    }
    return AcessoTextosFiscais::ErroConsulta;
}

bool AbreTextosFiscais(db::Database &db, int empresa, int usuario,
                       const std::function<void()> &abreJanela, db::Dataset *textosFiscais)
{
    QString erro;
    switch (consultaAcessoTextosFiscais(db, empresa, usuario, &erro)) {
    case AcessoTextosFiscais::ErroConsulta:
        MensagemSistema(
            QStringLiteral("Erro ao consultar acesso a rotina de Textos Fiscais! Msg.Original: ") +
                erro,
            QStringLiteral("E"));
        return false;
    case AcessoTextosFiscais::SemAcesso:
        MensagemSistema(QStringLiteral("Usuário sem acesso a rotina de Textos Fiscais!"),
                        QStringLiteral("I"));
        return false;
    case AcessoTextosFiscais::Permitido:
        break;
    }
    // New or changed texts must reach the grid's drop-down and lookups, whatever the window did.
    const auto recarrega = [&] {
        if (textosFiscais)
            abreListaTextosFiscais(*textosFiscais);
    };
    try {
        if (abreJanela)
            abreJanela();
    } catch (...) {
        recarrega();
        throw;
    }
    recarrega();
    return true;
}

bool ValidaCodigoFiscal(db::Database &db, const QString &codigo)
{
    bool numero = false;
    // Text that is empty, not a whole number or too large for an int leaves numero false, and the
    // query is then skipped: "12a" is refused at once, while " 007 " is looked up as 7. A database
    // error is not caught here and goes on to the caller.
    const int cod = codigo.trimmed().toInt(&numero);
    const bool existe =
        numero &&
        !db.scalar(QStringLiteral("SELECT 1 FROM CE_FISCAL WHERE COD_FISCAL = ?"), {cod}).isNull();
    if (!existe)
        MensagemSistema(
            QStringLiteral("Código fiscal informado não cadastrado no cadastro de textos fiscais!"),
            QStringLiteral("E"));
    return existe;
}

// ---------------------------------------------------------------- copy from a model

void leLinhasFiscaisModelo(db::Dataset &temporario, db::Database &db, int empresa, int modelo)
{
    if (temporario.Active())
        temporario.Close();
    // The copy has its own dataset because linhas moves on to the new product before the pouring;
    // this one must stay open with the model's rows until then.
    temporario.setDatabase(&db);
    temporario.setName(QStringLiteral("adodtsTempProd_Trib"));
    temporario.setSql(selecaoLinhas(QStringLiteral("COD_EMP = ? AND COD_PROD = ? ORDER BY CFOP")));
    temporario.setParams({empresa, modelo});
    temporario.Open();
}

// Walks the model's rows and, for each, appends a line to linhas, copies the columns by name and
// posts it, so the usual post checks apply to copied lines too.
bool despejaLinhasFiscaisModelo(db::Dataset &temporario, db::Dataset &linhas)
{
    if (!temporario.Active() || temporario.IsEmpty())
        return false;
    // Reopening runs the query linhas already has, so it must already select the new product. If
    // it still selected the model, the first poured line would meet its own CFOP and UF there and
    // be refused.
    linhas.Close();
    linhas.Open();
    const auto modelo = [&](const char *nome) {
        return temporario.FieldByName(texto(nome)).Value();
    };
    const auto copia = [&](const char *nome) {
        linhas.FieldByName(texto(nome)).SetValue(modelo(nome));
    };
    const auto copiaSe = [&](bool condicao, std::initializer_list<const char *> nomes) {
        if (condicao) {
            for (const char *nome : nomes)
                copia(nome);
        }
    };
    for (temporario.First(); !temporario.Eof(); temporario.Next()) {
        linhas.Append();
        copia("COD_EMP");
        // COD_PROD: the current product's, given by the post defaults.
        for (const char *nome :
             {"UF", "ALIQ_ICMS", "RED_BC_ICMS", "COD_FISCAL", "CFOP", "ST_PERC_MVA",
              "ST_ALIQ_ICMS_INTERNA", "IVA_ST", "ST_RED_BC_ICMS_INTERNA"})
            copia(nome);
        // The rate travels with its CST: a model line with an empty CST_PIS and ALIQ_PIS 1.65
        // passes on neither, so the new line has no rate without a situation code.
        copiaSe(preenchido(modelo("CST_PIS")), {"CST_PIS", "ALIQ_PIS"});
        copiaSe(preenchido(modelo("CST_COFINS")), {"CST_COFINS", "ALIQ_COFINS"});
        copiaSe(preenchido(modelo("CST_IPI")), {"CST_IPI", "ALIQ_IPI"});
        // A factor of 0 or null is not written, so the field of the new line stays as Append left
        // it instead of receiving a 0.
        copiaSe(acimaDeZero(modelo("FATOR_QTD_TRIB")), {"FATOR_QTD_TRIB"});
        copiaSe(acimaDeZero(modelo("VLR_PAUTA_IPI")), {"VLR_PAUTA_IPI"});
        for (const char *nome :
             {"COD_ENQUAD_IPI", "TRIB_LEI_TRANSP_NFE", "MOD_BC_ICMS", "MOD_BC_ICMS_ST",
              "ORIGEM_MERC", "UNID_TRIB", "PROCODBAR_TRIB", "PERC_DIFER_ICMS", "ALIQ_ICMS_INTERNA",
              "PERC_FCP", "VLR_PAUTA_ICMS_INTERNA", "VLR_PAUTA_ICMS_ST"})
            copia(nome);
        copiaSe(preenchido(modelo("COD_CONTA_CONTABIL")), {"COD_CONTA_CONTABIL"});
        for (const char *nome :
             {"ALIQ_ICMS_EFETIVO", "RED_BC_ICMS_EFETIVO", "CARGA_MEDIA_ST", "ALIQ_ICMS_DESONERADO",
              "MOTIVO_DESONERACAO", "ENVIA_COD_BENEFICIO_FISCAL"})
            copia(nome);
        // Written without copia because the value is trimmed on the way; the other columns are
        // copied unchanged.
        if (preenchido(modelo("COD_BENEFICIO_FISCAL")))
            linhas.FieldByName(QStringLiteral("COD_BENEFICIO_FISCAL"))
                .SetValue(modelo("COD_BENEFICIO_FISCAL").toString().trimmed());
        // The post fills COD_PROD from the context, which must therefore already answer with the
        // new product. It also replaces the copied COD_EMP when a company callback is set, and
        // turns an empty ENVIA_COD_BENEFICIO_FISCAL of the model into "S".
        linhas.Post();
    }
    return true;
}

void CopiaLinhasFiscaisModelo(bool leitura, db::Dataset &temporario, db::Dataset &linhas,
                              db::Database &db, int empresa, int modelo)
{
    // The two calls share temporario, which carries the rows from one to the other. The database,
    // company and model matter just for the reading, and a model without lines passes silently, as
    // the result of the pouring is not returned.
    if (leitura)
        leLinhasFiscaisModelo(temporario, db, empresa, modelo);
    else
        despejaLinhasFiscaisModelo(temporario, linhas);
}

// ---------------------------------------------------------------- save and cancel

void GravaTributacaoProduto(db::Dataset &linhas, int empresa, int produto)
{
    if (!linhas.Active())
        return;
    // An edit still open is settled here, while the checks are on; inside the block below it would
    // escape the duplicate test.
    linhas.CheckBrowseMode();
    {
        // With the checks on, each post would put the context's product back over the final code:
        // a line stamped 57 while the context still answered 0 would be saved under 0.
        SemVerificacao semVerificacao(linhas);
        for (linhas.First(); !linhas.Eof(); linhas.Next()) {
            linhas.Edit();
            linhas.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa);
            linhas.FieldByName(QStringLiteral("COD_PROD")).SetValue(produto);
            linhas.Post();
        }
    }
    // Applied once all lines carry their final keys, so no row is written under a provisional
    // product code.
    linhas.ApplyUpdates();
}

void CancelaLinhasFiscais(db::Dataset &linhas)
{
    if (linhas.Active())
        linhas.CancelUpdates();
}

} // namespace tarvo::catalogue
