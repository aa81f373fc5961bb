#include "sales/parametros_transferencia_filial.h"

#include "framework/app/audit_log.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"

namespace tarvo::sales {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kRotina = QStringLiteral("UF_frmParamTransfFiliais");

bool vazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toString().trimmed() == u"0";
}

bool existePar(db::Database &db, int company, const QVariant &origem, const QVariant &destino)
{
    return !db.scalar(QStringLiteral("SELECT COD_DIV FROM CE_PARAM_TRANSF_FILIAL WHERE COD_EMP = ?"
                                     " AND COD_DIV = ? AND COD_DIV_DEST = ?"),
                      {company, origem.toInt(), destino.toInt()})
                .isNull();
}

void apagaPar(db::Database &db, int company, const QVariant &origem, const QVariant &destino)
{
    db.exec(QStringLiteral("DELETE FROM CE_PARAM_TRANSF_FILIAL WHERE COD_EMP = ? AND COD_DIV = ?"
                           " AND COD_DIV_DEST = ?"),
            {company, origem.toInt(), destino.toInt()});
}

} // namespace

const invoicing::TabelaRegistro &TabelaParamTransfFilial()
{
    static const invoicing::TabelaRegistro t{
        QStringLiteral("CE_PARAM_TRANSF_FILIAL"),
        {QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV"), QStringLiteral("COD_DIV_DEST")},
        {QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV"), QStringLiteral("COD_DIV_DEST"),
         QStringLiteral("TIPO_MOVTO"), QStringLiteral("COD_CLI"), QStringLiteral("COD_FORN"),
         QStringLiteral("CFOP"), QStringLiteral("COD_TRANSP"), QStringLiteral("COD_TRAT_FISC"),
         QStringLiteral("COD_DIV_NFE"), QStringLiteral("TIPO_ESTQ"),
         QStringLiteral("HAB_EDC_VR_UNIT"), QStringLiteral("USUARIO_CAD"),
         QStringLiteral("DATAHORA_CAD"), QStringLiteral("USUARIO_ALT"),
         QStringLiteral("DATAHORA_ALT")}};
    return t;
}

QVariantMap NovoParametroTransferencia(int company)
{
    return {{QStringLiteral("COD_EMP"), company},
            {QStringLiteral("TIPO_ESTQ"), QStringLiteral("N")},
            {QStringLiteral("HAB_EDC_VR_UNIT"), QStringLiteral("N")}};
}

invoicing::RecusaRegistro ValidaParametroTransferencia(db::Database &db, int company,
                                                       const QVariantMap &linha,
                                                       const QVariantMap &antes)
{
    const QVariant origem = linha.value(QStringLiteral("COD_DIV"));
    const QVariant destino = linha.value(QStringLiteral("COD_DIV_DEST"));
    if (vazio(origem))
        return {S("Informe a Filial de Origem de onde será feita a Transferência!"),
                QStringLiteral("COD_DIV"),
                {}};
    if (vazio(destino))
        return {S("Informe a Filial de Destino para onde será feita a Transferência!"),
                QStringLiteral("COD_DIV_DEST"),
                {}};
    if (origem.toInt() == destino.toInt())
        return {S("Filial Origem se encontra igual à Filial Destino! Por favor, confira os dados e "
                  "tente novamente!"),
                QStringLiteral("COD_DIV_DEST"),
                {}};
    const bool mantemPar = !antes.isEmpty() &&
                           antes.value(QStringLiteral("COD_DIV")).toInt() == origem.toInt() &&
                           antes.value(QStringLiteral("COD_DIV_DEST")).toInt() == destino.toInt();
    if (!mantemPar && existePar(db, company, origem, destino))
        return {S("Filial Origem já cadastrada com as mesmas características (Filial Origem e "
                  "Filial Destino)!\rPor favor, confira os dados de geração da Transferência!\r"
                  "Impossível cadastrá-la em duplicidade."),
                QStringLiteral("COD_DIV"),
                {}};
    const struct {
        const char *coluna;
        const char *mensagem;
    } obrigatorios[] = {
        {"COD_CLI", "Informe um cliente a ser vinculado no Pedido de Venda para o Processo de "
                    "Transferência!"},
        {"TIPO_MOVTO", "Informe um tipo de movimento de venda a ser vinculado no Pedido de Venda "
                       "para o Processo de Transferência!"},
        {"COD_FORN", "Informe um fornecedor a ser vinculado no Lançamento de entrada na filial "
                     "Destino para o Processo de Transferência!"},
        {"CFOP", "Informe um CFOP a ser vinculado no Lançamento de entrada na filial Destino para "
                 "o Processo de Transferência!"},
    };
    for (const auto &o : obrigatorios)
        if (vazio(linha.value(QString::fromLatin1(o.coluna))))
            return {S(o.mensagem), QString::fromLatin1(o.coluna), {}};
    return {};
}

QString GravaParametroTransferencia(db::Database &db, int company, QVariantMap linha,
                                    const QVariantMap &antes, const QString &user)
{
    linha[QStringLiteral("COD_EMP")] = company;
    const QDateTime agora = db.serverDateTime();
    const bool novo = antes.isEmpty();
    linha[novo ? QStringLiteral("USUARIO_CAD") : QStringLiteral("USUARIO_ALT")] = user.left(30);
    linha[novo ? QStringLiteral("DATAHORA_CAD") : QStringLiteral("DATAHORA_ALT")] = agora;
    {
        db::Transaction tx(db);
        const invoicing::RecusaRegistro recusa =
            ValidaParametroTransferencia(db, company, linha, antes);
        if (!recusa.vazia())
            throw Error(recusa.mensagem);
        if (!novo)
            apagaPar(db, company, antes.value(QStringLiteral("COD_DIV")),
                     antes.value(QStringLiteral("COD_DIV_DEST")));
        // The key refuses a pair another workstation saved meanwhile.
        invoicing::insereRegistro(db, TabelaParamTransfFilial(), linha);
        tx.commit();
    }
    try {
        app::GravaLogTabelaObrigatorio(
            db, kRotina, TabelaParamTransfFilial().nome, user, QStringLiteral("SALVAR"), agora,
            invoicing::imagemRegistro(TabelaParamTransfFilial(), linha, antes),
            invoicing::imagemRegistro(TabelaParamTransfFilial(), linha));
    } catch (const std::exception &e) {
        return S("Erro ao salvar log de alterações! Msg.Original: ") + db::originalMessage(e);
    }
    return {};
}

void ExcluiParametroTransferencia(db::Database &db, int company, int origem, int destino,
                                  const QString &user)
{
    db::Transaction tx(db);
    const QVariantMap linha = invoicing::leRegistro(db, TabelaParamTransfFilial(),
                                                    {{QStringLiteral("COD_EMP"), company},
                                                     {QStringLiteral("COD_DIV"), origem},
                                                     {QStringLiteral("COD_DIV_DEST"), destino}});
    apagaPar(db, company, origem, destino);
    try {
        app::GravaLogTabelaObrigatorio(db, kRotina, TabelaParamTransfFilial().nome, user,
                                       QStringLiteral("EXCLUIR"), db.serverDateTime(), QString(),
                                       invoicing::imagemRegistro(TabelaParamTransfFilial(), linha));
    } catch (const std::exception &e) {
        throw Error(S("Erro ao gravar log de exclusão dos Parâmetros da Transferência entre "
                      "filiais! Msg.Original: ") +
                    db::originalMessage(e));
    }
    tx.commit();
}

QString NomeClienteTransferencia(db::Database &db, int company, int cliente)
{
    if (cliente <= 0)
        return {};
    return app::NomeFantasiaCliente(db, company, cliente).value_or(QString()).trimmed();
}

QString NomeFornecedorTransferencia(db::Database &db, int company, int fornecedor)
{
    if (fornecedor <= 0)
        return {};
    return app::FantasiaFornecedor(db, company, fornecedor).value_or(QString()).trimmed();
}

invoicing::ConsultaRegistro PesquisaParametrosTransferencia(int company, OpcaoPesquisaTransf opcao,
                                                            const QString &texto, bool semelhanca,
                                                            bool todos)
{
    const QString coluna = opcao == OpcaoPesquisaTransf::Cliente      ? QStringLiteral("P.COD_CLI")
                           : opcao == OpcaoPesquisaTransf::Fornecedor ? QStringLiteral("P.COD_FORN")
                                                                      : QStringLiteral("P.COD_DIV");
    // The names come with the rows: a party that no longer exists shows an empty name.
    invoicing::ConsultaRegistro c{
        QStringLiteral("SELECT P.*, C.NOME_FANTASIA AS NOME_CLI, F.FANTASIA AS NOME_FORN FROM"
                       " CE_PARAM_TRANSF_FILIAL P LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP"
                       " AND C.COD_CLI = P.COD_CLI LEFT JOIN TFORNECEDOR F ON F.COD_EMP ="
                       " P.COD_EMP AND F.COD_FORN = P.COD_FORN WHERE P.COD_EMP = ?"),
        {company}};
    const QString t = texto.trimmed();
    if (!todos && !t.isEmpty()) {
        const QString lido = QStringLiteral("CAST(") + coluna + QStringLiteral(" AS VARCHAR(12))");
        if (semelhanca) {
            c.sql += QStringLiteral(" AND ") + lido + db::likeOperator();
            c.params << db::likeContains(t);
        } else {
            c.sql += QStringLiteral(" AND ") + lido + QStringLiteral(" = ?");
            c.params << t;
        }
    }
    c.sql += QStringLiteral(" ORDER BY ") + coluna + QStringLiteral(", P.COD_DIV, P.COD_DIV_DEST");
    return c;
}

} // namespace tarvo::sales
