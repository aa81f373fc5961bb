/*
 * Checks, saves and reads back the fiscal parameters: one NFE_PARAMETROS row per branch, its
 * authorised people in NFE_AUTORIZACAO, and the single row of NFE_STATUS. A save checks the user's
 * right, validates, seals the secrets and only then opens a transaction for the writes. The screen
 * gets a failure with its icon and page by calling the validation itself; the save repeats it and
 * throws only the message. Secrets come back through readers that may also write, replacing the
 * value they read with a sealed one.
 */
#include "nfe/parametros_nfe.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "nfe/distribuicao_nfe.h"

#include <QSqlQuery>

namespace tarvo::nfe {

namespace parametros {

// Decodes as UTF-8, so the accented messages of this source reach the screen intact.
QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A missing key, a null and a value of blanks all come back as an empty string, so callers need
// only isEmpty() to detect an unfilled field.
QString texto(const QVariantMap &v, const char *coluna)
{
    return v.value(QString::fromLatin1(coluna)).toString().trimmed();
}

// Includes the first bar, so its size (8) is also the index where the path starts.
const QString kArquivo = QStringLiteral("ARQUIVO|");

// "ARQUIVO|path|password" with its password sealed; anything else as typed.
QString selaCertificadoArquivo(db::Database &db, const QString &valor)
{
    // Any other form carries no password to seal and is stored as it came.
    if (!valor.startsWith(kArquivo, Qt::CaseInsensitive))
        return valor;
    // The search starts after the prefix's own bar and so finds the one that ends the path. For
    // "ARQUIVO|C:\a.pfx|1234" it is at 16: the first 17 characters stay readable and only "1234"
    // is sealed. A password may itself contain bars, since the first one after the path decides
    // the split.
    const qsizetype barra = valor.indexOf(QLatin1Char('|'), kArquivo.size());
    if (barra < 0)
        return valor;
    return valor.left(barra + 1) + db::sealCredential(db, valor.mid(barra + 1));
}

} // namespace parametros

using parametros::lit;
using parametros::texto;

// The columns a save may write, in the order they enter the SQL. Names are put into the statement
// as text, so they come from this list and not from the keys of the caller's map. The adjacent
// literals join into one string before the split: each piece but the last must end in a space, or
// two names would merge into one.
const QStringList &ColunasParametrosNFe()
{
    static const QStringList colunas = QString::fromLatin1(
        "PATH_CERTIFICADO_DIGITAL PATHXML_STATUS_SERVICO PATHXML_NFE PATHXML_CANCELAMENTO "
        "PATHXML_INUTILIZACAO PATHXML_LOTE_NFE PATH_LOGOTIPO PATHXML_DISTRIBUICAONFE PATHXML_CCE "
        "PATHXML_MANIFESTO PATH_CERTIFICADO_DIGITAL_ARQUIVO NFE_COD_DIV UF_EMISSAO ID_ULT_LOTE "
        "QTD_NF_LOTE HOST USUARIO PASSWORD CORPO PORTA_EMAIL EMAIL_CRIPTOGRAFIA "
        "ENVIA_XML_AUTOMATICO EMAIL_ALTERNATIVO HAB_IMP_AUTOMATICA_DANFE HAB_PADRAO_ENCAIX_DANFE "
        "HAB_INFO_FIL_IMPRESSAO TIPO_IMP_DANFE QTD_VIAS_DANFE HAB_ENVIO_PDF_DANFE_DISTRIBUICAO "
        "IMP_VOL_PED_VENDA_DANFE IMP_LOTE_CODEBAR DANFE_QUEBRA_LINHA_PRODUTO "
        "DANFE_IMP_LOTE_VALIDADE IMP_END_ENTREGA_OBS_DANFE NEGRITO_DESCRICAO TAM_DESCRICAO "
        "NEGRITO_QTD TAM_QTD NEGRITO_VLR_UNIT TAM_VLR_UNIT ESPACAMENTO_ITENS IMP_MOTORISTA_DANFE "
        "IMP_COND_PAGTO_DANFE IMP_VENDEDOR_DANFE DESTACA_DT_SAIDA DESTACA_PLACA_VEICULO "
        "TIPO_EXIB_CLI_CANHOTO NEGRITO_OBS TAM_OBS URL_WSVELNORA ID_AUTENTICACAO_CLI "
        "VELNORA_ATIVA TIPO_ARQ_CANCELAMENTO INTEGRACAO_PANALINK LEI_TRANSPARENCIA "
        "IMP_ITEM_TRIB_LEI_TRANSP VALOR_TRIB_LEI_TRANSP TIPO_CALC_TRIB_LEI_TRANSP "
        "DESCRICAO_TRIB_LEI_TRANSP ENVIA_IND_PAG ENVIA_DUP_MERCANTIL TIPO_CALC_FCP DESCRICAO_FCP "
        "ENV_DESC ENV_ICMS_EFETIVO DATA_NT_2018_005 NFCE_CSC NFCE_CSC_ID")
                                            .split(QLatin1Char(' '));
    return colunas;
}

// Returns the first failure found, or nullopt when the data may be saved. The order is required
// fields, number of copies, duplicate branch, portal id, then authorised people. It reads the
// database but writes nothing, so a screen can call it before SalvaParametrosNFe does.
std::optional<FalhaParametrosNFe> ValidaParametrosNFe(db::Database &db, const QVariantMap &v,
                                                      bool inserindo,
                                                      const QList<PessoaAutorizadaNFe> &pessoas)
{
    struct Obrigatoria {
        const char *coluna;
        const char *mensagem;
        const char *pagina;
    };
    // The order of the rows decides which message the user sees first when several fields are
    // blank.
    const Obrigatoria obrigatorias[] = {
        {"PATH_CERTIFICADO_DIGITAL", "Certificado digital deve ser selecionado!", "Diretórios"},
        {"PATHXML_STATUS_SERVICO", "Path do status do serviço deve ser informado", "Diretórios"},
        {"PATHXML_NFE", "Path do diretório do XML da NFe deve ser informado!", "Diretórios"},
        {"PATHXML_CANCELAMENTO",
         "Path do diretório do XML da NFe de cancelamento deve ser informado!", "Diretórios"},
        {"PATHXML_INUTILIZACAO",
         "Path do diretório do XML da NFe de inutilizada deve ser informado!", "Diretórios"},
        {"PATHXML_LOTE_NFE", "Path do diretório do XML de lotes de NFe deve ser informado!",
         "Diretórios"},
        {"UF_EMISSAO", "UF de Emissão deve ser informada!", "Registros"},
        {"HAB_IMP_AUTOMATICA_DANFE", "Impressão automática do DANFE deve ser informada!",
         "Danfe"},
        {"HAB_PADRAO_ENCAIX_DANFE", "Habilita Padrão de Encaixotamento deve ser informada!",
         "Danfe"},
        {"TIPO_IMP_DANFE", "Tipo de impressão do DANFE deve ser informado!", "Danfe"},
        {"QTD_VIAS_DANFE", "Quantidade de vias da impressão do DANFE deve ser informada!",
         "Danfe"},
    };
    for (const Obrigatoria &o : obrigatorias)
        if (texto(v, o.coluna).isEmpty())
            return FalhaParametrosNFe{lit(o.mensagem), 'I', lit(o.pagina)};
    if (texto(v, "QTD_VIAS_DANFE") == QLatin1String("0"))
        return FalhaParametrosNFe{
            lit("Quantidade de vias da impressão do DANFE deve ser maior que 0!"), 'I',
            lit("Danfe")};
    const int filial = texto(v, "NFE_COD_DIV").toInt();
    // Asked only when inserting: while altering, the branch's own row would be counted as a
    // duplicate.
    if (inserindo &&
        db.scalar(lit("SELECT COUNT(*) FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"), {filial})
                .toInt() > 0) {
        db::TRyApplicationContextCompanyData empresa;
        db::TRyApplicationContext::GetCompanyData(empresa);
        const QString nome =
            db.scalar(lit("SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                      {empresa.companyCode, filial})
                .toString()
                .trimmed();
        return FalhaParametrosNFe{lit("Já existe uma parametrização para a filial ") + nome +
                                      lit(". Inclusão não permitida!"),
                                  'E', QString()};
    }
    // The portal id is write-only: left blank while altering, the stored one counts.
    const QString idPortal = texto(v, "ID_AUTENTICACAO_CLI");
    // The query runs only for a blank field while altering. A newly typed id is judged on its own,
    // whatever is stored.
    const bool idGuardado =
        idPortal.isEmpty() && !inserindo &&
        !db.scalar(lit("SELECT ID_AUTENTICACAO_CLI FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"),
                   {filial})
             .toString()
             .trimmed()
             .isEmpty();
    // With the integration on, a blank id (size 0) fails unless one is already stored, and a typed
    // one must have exactly 8 characters. With it off, the id is not checked.
    if (texto(v, "VELNORA_ATIVA") == QLatin1String("S") && !idGuardado && idPortal.size() != 8)
        return FalhaParametrosNFe{lit("ID de Autenticação deve possuir 8 dígitos"), 'E',
                                  lit("Velnora")};
    for (const PessoaAutorizadaNFe &p : pessoas) {
        // A CPF has 11 digits and a CNPJ 14. The length is taken after trimming because the save
        // trims the document too.
        const qsizetype n = p.doc.trimmed().size();
        if (n != 11 && n != 14)
            return FalhaParametrosNFe{lit("CNPJ ou CPF inválido!"), 'I', lit("Autorização")};
        if (p.descricao.trimmed().isEmpty())
            return FalhaParametrosNFe{lit("O responsável pelo documento deve ser informado!"), 'I',
                                      lit("Autorização")};
    }
    return std::nullopt;
}

// Inserts or alters the parameters of one branch and replaces its authorised people. `lidos` holds
// the values as the caller first read them and matters only when altering. Throws Error with the
// validation message, before any write.
void SalvaParametrosNFe(db::Database &db, QVariantMap v, bool inserindo,
                        const QList<PessoaAutorizadaNFe> &pessoas, const QVariantMap &lidos)
{
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    app::exigeDireito(db, empresa.companyCode, usuario.userCode, lit("Nota Fiscal"), 2, 9,
                      inserindo ? app::Direito::Incluir : app::Direito::Alterar);
    if (const auto falha = ValidaParametrosNFe(db, v, inserindo, pessoas))
        throw Error(falha->mensagem);
    const int filial = texto(v, "NFE_COD_DIV").toInt();
    // Whatever this takes out of `v` fails the contains test in the loop below, so the UPDATE
    // leaves the stored ID_ULT_LOTE alone.
    if (!inserindo)
        v = db::withoutCountersAsRead(v, lidos, {lit("ID_ULT_LOTE")});

    QStringList colunas;
    QVariantList valores;
    for (const QString &c : ColunasParametrosNFe()) {
        // A map with only some of the columns changes only those. The branch is the row's key, so
        // it is bound separately in both statements.
        if (!v.contains(c) || c == QLatin1String("NFE_COD_DIV"))
            continue;
        QVariant valor = v.value(c);
        const bool secreta = c == QLatin1String("PASSWORD") || c == QLatin1String("NFCE_CSC") ||
                             c == QLatin1String("PATH_CERTIFICADO_DIGITAL_ARQUIVO") ||
                             c == QLatin1String("ID_AUTENTICACAO_CLI");
        if (secreta) {
            const QString claro = valor.toString().trimmed();
            // Write-only edits: blank while altering keeps the stored secret.
            if (claro.isEmpty() && !inserindo)
                continue;
            // A blank reaches this point only when inserting and is stored empty, unsealed. The
            // certificate column is sealed in its last part only, because SenhaCertificadoArquivo
            // must still find the prefix and the path in clear; the other secrets are sealed
            // whole.
            valor = claro.isEmpty() ? QString()
                    : c == QLatin1String("PATH_CERTIFICADO_DIGITAL_ARQUIVO")
                        ? parametros::selaCertificadoArquivo(db, claro)
                        : db::sealCredential(db, claro);
        }
        // The two lists grow together: the value at an index belongs to the column at the same
        // index.
        colunas << c;
        valores << valor;
    }
    // Not in the column list, so a caller cannot set it. It also keeps the list from being empty,
    // which would leave the UPDATE with no SET items.
    colunas << lit("VERSAO_DADOS");
    // The double quotes are part of the stored text.
    valores << lit("\"1.07\"");

    // Parameters and authorised people go in one transaction, committed at the end, so an error
    // between the two does not leave one saved without the other.
    db::Transaction tx(db);
    if (inserindo) {
        // One mark more than the columns, for the branch that comes first: 3 columns give 4 marks.
        QStringList marcas(colunas.size() + 1, lit("?"));
        db.exec(lit("INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, ") + colunas.join(lit(", ")) +
                    lit(") VALUES (") + marcas.join(lit(", ")) + lit(")"),
                QVariantList{filial} + valores);
    } else {
        QStringList sets;
        for (const QString &c : colunas)
            sets << c + lit(" = ?");
        // The branch is bound last because its mark is in the WHERE, after those of the SET. A
        // count other than 1 throws before the authorised people are touched.
        if (db.write(lit("UPDATE NFE_PARAMETROS SET ") + sets.join(lit(", ")) +
                         lit(" WHERE NFE_COD_DIV = ?"),
                     valores + QVariantList{filial}) != 1)
            throw Error(lit("Parâmetros da filial não encontrados."));
    }
    // The list given replaces the stored one whole, so an empty list removes everyone authorised
    // for the branch.
    db.exec(lit("DELETE FROM NFE_AUTORIZACAO WHERE COD_EMP = ? AND COD_DIV = ?"),
            {empresa.companyCode, filial});
    for (const PessoaAutorizadaNFe &p : pessoas)
        db.exec(lit("INSERT INTO NFE_AUTORIZACAO (COD_EMP, COD_DIV, DOC, DESCRICAO)"
                    " VALUES (?, ?, ?, ?)"),
                {empresa.companyCode, filial, p.doc.trimmed(), p.descricao.trimmed().toUpper()});
    tx.commit();
}

namespace parametros {

// Reads one secret column in clear. `coluna` becomes part of the SQL text, so it must be a fixed
// name from the code, not user input.
QString revelaColuna(db::Database &db, int filial, const QString &coluna)
{
    const QString sql = lit("SELECT ") + coluna + lit(" FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?");
    const QString guardada = db.scalar(sql, {filial}).toString();
    return db::revealClearCredential(db, guardada, [&](const QString &selada) {
        // Only the value read is replaced: another workstation may have sealed it first.
        db::Transaction tx(db);
        db.exec(lit("UPDATE NFE_PARAMETROS SET ") + coluna + lit(" = ? WHERE NFE_COD_DIV = ? AND ") +
                    coluna + lit(" = ?"),
                {selada, filial, guardada});
        tx.commit();
    });
}

} // namespace parametros

// A read that may also write: see the callback in revelaColuna.
QString CscNFCe(db::Database &db, int filial)
{
    return parametros::revelaColuna(db, filial, lit("NFCE_CSC"));
}

// Password of a certificate kept as "ARQUIVO|path|password". It cannot use revelaColuna, which
// treats the whole column as the secret. Empty when the value has another form or lacks the second
// bar.
QString SenhaCertificadoArquivo(db::Database &db, int filial)
{
    const QString guardado =
        db.scalar(lit("SELECT PATH_CERTIFICADO_DIGITAL_ARQUIVO FROM NFE_PARAMETROS"
                      " WHERE NFE_COD_DIV = ?"),
                  {filial})
            .toString()
            .trimmed();
    if (!guardado.startsWith(parametros::kArquivo, Qt::CaseInsensitive))
        return {};
    const qsizetype barra = guardado.indexOf(QLatin1Char('|'), parametros::kArquivo.size());
    if (barra < 0)
        return {};
    // Kept with its bar, so that the sealed password can be joined back to the same path.
    const QString prefixo = guardado.left(barra + 1);
    const QString senha = guardado.mid(barra + 1);
    return db::revealClearCredential(db, senha, [&](const QString &selada) {
        db::Transaction tx(db);
        // The old value is compared whole, path included: if someone changed either part
        // meanwhile, no row matches and their change stays.
        db.exec(lit("UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL_ARQUIVO = ?"
                    " WHERE NFE_COD_DIV = ? AND PATH_CERTIFICADO_DIGITAL_ARQUIVO = ?"),
                {prefixo + selada, filial, guardado});
        tx.commit();
    });
}

// Sends a real message with the settings on the screen, saved or not, and returns the text to show
// with its icon: 'E' when sending failed, 'I' for a missing field or success.
QPair<QString, char> TestaEmailParametrosNFe(db::Database &db, int filial, const QString &host,
                                             const QString &usuario, const QString &senha,
                                             int porta, const QString &criptografia,
                                             const EmailOptions &opcoes)
{
    // A blank password falls back to the stored one, so settings can be tested without typing it
    // again.
    const QString senhaUsada = senha.trimmed().isEmpty() ? SenhaEmailDistribuicao(db, filial)
                                                         : senha.trimmed();
    if (host.trimmed().isEmpty())
        return {lit("Informe o host do e-mail!"), 'I'};
    if (usuario.trimmed().isEmpty())
        return {lit("Informe o endereço de e-mail!"), 'I'};
    if (senhaUsada.isEmpty())
        return {lit("Informe a senha do e-mail!"), 'I'};
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    const QString remetente =
        db.scalar(lit("SELECT RAZAO_SOCIAL FROM TEMPRESA WHERE COD_EMP = ?"),
                  {empresa.companyCode})
            .toString()
            .trimmed();
    QString erro;
    // The user's own address is passed twice, so the test asks for no other. The outcome comes
    // back in `erro`, and blank text there counts as success.
    TRyEmail::SendEmail(host.trimmed(), usuario.trimmed(), senhaUsada, porta,
                        criptografia.trimmed(), remetente,
                        lit("Mensagem de Teste - Configuração Tarvo"),
                        lit("Mensagem de teste enviada durante as configurações de e-mail no "
                            "sistema Tarvo.\n\nTarvo"),
                        false, usuario.trimmed(), QString(), 10000, erro, opcoes);
    if (!erro.trimmed().isEmpty())
        return {lit("Falha no teste de e-mail!\n") + erro, 'E'};
    return {lit("E-mail configurado com sucesso!"), 'I'};
}

// Returns nullopt when the table has no row yet, which the caller can tell apart from a row with
// blank fields.
std::optional<ParametrosStatusNFe> LeParametrosStatusNFe(db::Database &db)
{
    QSqlQuery q = db.exec(lit("SELECT COD_DIV_PADRAO, AMBIENTE, TIPO_OPERACAO,"
                              " ENVIA_DADOS_ORIG_DEST, AMBIENTE_MDFE, TIPO_OPERACAO_MDFE"
                              " FROM NFE_STATUS"));
    if (!q.next())
        return std::nullopt;
    ParametrosStatusNFe s;
    // The indexes follow the order of the SELECT; a column added in the middle shifts those after
    // it.
    s.filialPadrao = q.value(0).toInt();
    s.ambiente = q.value(1).toString().trimmed();
    s.tipoOperacao = q.value(2).toString().trimmed();
    // Only "S" turns it on; null, blank or any other text reads as false. The save writes "S" or
    // "N".
    s.enviaDadosOrigDest = q.value(3).toString().trimmed() == QLatin1String("S");
    s.ambienteMdfe = q.value(4).toString().trimmed();
    s.tipoOperacaoMdfe = q.value(5).toString().trimmed();
    return s;
}

// Writes the single status row, creating it the first time. Throws Error naming the first required
// field that is missing.
void SalvaParametrosStatusNFe(db::Database &db, const ParametrosStatusNFe &s)
{
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    app::exigeDireito(db, empresa.companyCode, usuario.userCode, lit("Nota Fiscal"), 2, 10,
                      app::Direito::Alterar);
    // Each pair holds whether the field is missing and the name for the message. The two MDF-e
    // fields are not required and may be saved blank.
    const std::pair<bool, const char *> obrigatorias[] = {
        {s.filialPadrao <= 0, "Filial"},
        {s.ambiente.trimmed().isEmpty(), "Ambiente"},
        {s.tipoOperacao.trimmed().isEmpty(), "Tipo Operação"},
    };
    for (const auto &o : obrigatorias)
        if (o.first)
            throw Error(lit(o.second) + lit(" deve ser preenchido(a) !"));
    // In the column order of both the UPDATE and the INSERT below, so one list serves either;
    // change the three together.
    const QVariantList valores{s.filialPadrao,
                               s.ambiente.trimmed(),
                               s.tipoOperacao.trimmed(),
                               s.enviaDadosOrigDest ? lit("S") : lit("N"),
                               s.ambienteMdfe.trimmed(),
                               s.tipoOperacaoMdfe.trimmed()};
    db::Transaction tx(db);
    // The table keeps one row: two desks saving at once wait here rather than add a second,
    // even the very first time, when there is no row yet to lock.
    db::lockCounter(db, lit("NFE_STATUS"));
    // Read only after the lock above is held, so the choice between UPDATE and INSERT sees a row
    // that another desk has just added.
    QSqlQuery atual = db::lockRows(db, lit("SELECT COD_DIV_PADRAO FROM NFE_STATUS"));
    // The UPDATE has no WHERE because it relies on the table holding one row.
    if (atual.next())
        db.exec(lit("UPDATE NFE_STATUS SET COD_DIV_PADRAO = ?, AMBIENTE = ?, TIPO_OPERACAO = ?,"
                    " ENVIA_DADOS_ORIG_DEST = ?, AMBIENTE_MDFE = ?, TIPO_OPERACAO_MDFE = ?"),
                valores);
    else
        db.exec(lit("INSERT INTO NFE_STATUS (COD_DIV_PADRAO, AMBIENTE, TIPO_OPERACAO,"
                    " ENVIA_DADOS_ORIG_DEST, AMBIENTE_MDFE, TIPO_OPERACAO_MDFE)"
                    " VALUES (?, ?, ?, ?, ?, ?)"),
                valores);
    tx.commit();
}

} // namespace tarvo::nfe
