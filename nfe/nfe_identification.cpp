#include "nfe/nfe_identification.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_header_writer.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_source_routines.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/tdm_nfe.h"

#include <iterator>

namespace tarvo::nfe {

namespace {

// "dd/MM/yyyy hh:mm:ss" as the failed status query writes it, or the zoned time of an SVC
// answer.
QDateTime dataHoraContingencia(const QString &text)
{
    const QString t = text.trimmed();
    QDateTime when = QDateTime::fromString(t.left(19), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!when.isValid())
        when = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!when.isValid())
        throw Error(QStringLiteral("Data Inválida !"));
    return when;
}

Error falhaAoGravar(const QString &codLanc)
{
    return Error(QStringLiteral("Erro ao atualizar o banco de dados com informações da NFE "
                                "(Cod Lanc) ") +
                 codLanc);
}

QString finalidade(const ContextoGeracaoNFe &c)
{
    if (!c.linha.texto(QStringLiteral("NFE_CHAVEACESSO_NFCOMP")).isEmpty())
        return QStringLiteral("2");
    if (!c.linha.texto(QStringLiteral("DESCRICAO_CRED_ICMS")).isEmpty())
        return QStringLiteral("3");
    if (!c.devolucoes.isEmpty())
        return QStringLiteral("4");
    return QStringLiteral("1");
}

} // namespace

bool ContingenciaAtiva(TdmNFe &dm)
{
    db::Dataset &d = dm.adoVerificaStatusContingencia;
    d.Close();
    d.Open();
    return ContingenciaNoStatus(d);
}

bool ContingenciaNoStatus(db::Dataset &status)
{
    const QString tipo = status.IsEmpty()
                             ? QString()
                             : status.FieldByName(QStringLiteral("TIPO_OPERACAO")).AsString();
    return tipo.trimmed() != QLatin1String("1");
}

QString GeraCodigoBarrasContingencia(ContextoGeracaoNFe &c, int icmsProprio, int icmsST)
{
    const LinhaNFe &l = c.linha;
    QString barras;
    QString texto;
    CoUtil()->GerarCodigoBarrasContingencia(
        l.texto(QStringLiteral("COD_EST_IBGE_IDE")), 2, l.texto(QStringLiteral("CNPJ_EMIT")),
        l.numero(QStringLiteral("VR_NF")), icmsProprio, icmsST,
        l.dataHora(QStringLiteral("DT_EMISSAO")), barras, texto);
    return barras;
}

IdentificacaoNFe MontaIdentificacaoNFe(ContextoGeracaoNFe &c)
{
    const LinhaNFe &l = c.linha;
    const QDate emissao = l.dataHora(QStringLiteral("DT_EMISSAO")).date();
    const QString cnpj = l.texto(QStringLiteral("CNPJ_EMIT"));
    QString mensagem, cNF, cDV, chave;
    const int resultado = CoUtil()->GerarChaveAcesso(
        l.texto(QStringLiteral("COD_EST_IBGE_IDE")), emissao.toString(QStringLiteral("yy")),
        emissao.toString(QStringLiteral("MM")), cnpj, QStringLiteral("55"),
        l.texto(QStringLiteral("SERIE")), l.texto(QStringLiteral("nNF")),
        QString::number(c.valores.TipoEmissaoNFe), cnpj, mensagem, cNF, cDV, chave);
    if (resultado != 5601)
        throw Error(QStringLiteral("Processo de Geração falhou ") + mensagem);

    try {
        QVariant barras;
        const bool contingencia = c.contingencia ? *c.contingencia : ContingenciaAtiva(c.dm);
        if (contingencia)
            barras =
                GeraCodigoBarrasContingencia(c, l.numero(QStringLiteral("VR_LV_ICMS")) != 0 ? 1 : 2,
                                             l.numero(QStringLiteral("VR_ICMS_SUB")) != 0 ? 1 : 2);
        AbreDevolucoes(c);
        QVariant quando;
        QVariant justificativa;
        if (!c.valores.JustificativaContingenciaNFe.isEmpty()) {
            quando = dataHoraContingencia(c.valores.DataHoraContingenciaNFe);
            justificativa = c.valores.JustificativaContingenciaNFe.left(256).trimmed();
        }
        const QVariantMap gravados{
            {QStringLiteral("NFE_CHAVEACESSO"), chave},
            {QStringLiteral("NFE_DIV"), cDV.trimmed().toInt()},
            {QStringLiteral("CNF"), cNF},
            {QStringLiteral("NFE_TIPO_ENTSAI"), l.texto(QStringLiteral("NFE_TIPO_ENTSAI"))},
            {QStringLiteral("NFE_TIPOEMISSAO"), QString::number(c.valores.TipoEmissaoNFe)},
            {QStringLiteral("NFE_FINALIDADE_EMISSAO"), finalidade(c)},
            {QStringLiteral("NFE_TIPOIMPRESSAODANFE"), QStringLiteral("2")},
            {QStringLiteral("NFE_TIPOAMBIENTE"), c.status(QStringLiteral("AMBIENTE"))},
        };
        QVariantMap valores;
        for (auto it = gravados.begin(); it != gravados.end(); ++it)
            valores.insert(QLatin1Char('p') + (it.key() == QLatin1String("CNF")
                                                   ? QStringLiteral("NFE_CNF")
                                                   : it.key()),
                           it.value());
        valores.insert(QStringLiteral("pNFE_CODBARRA_CONT"), barras);
        valores.insert(QStringLiteral("pNFE_DH_CONTINGENCIA"), quando);
        valores.insert(QStringLiteral("pNFE_JUSTIF_CONTINGENCIA"), justificativa);
        valores.insert(QStringLiteral("pCOD_LANC"), l.inteiro(QStringLiteral("COD_LANC")));
        valores.insert(QStringLiteral("pCOD_DIV"), l.inteiro(QStringLiteral("COD_DIV")));
        return {gravados, valores};
    } catch (const std::exception &) {
        throw falhaAoGravar(l.texto(QStringLiteral("COD_LANC")));
    }
}

QVariantMap GravaIdentificacaoNFe(ContextoGeracaoNFe &c)
{
    const IdentificacaoNFe identificacao = MontaIdentificacaoNFe(c);
    try {
        c.dm.Atualiza(QStringLiteral("adoUpDateChaveAcesso"), identificacao.parametros);
    } catch (const std::exception &) {
        throw falhaAoGravar(c.linha.texto(QStringLiteral("COD_LANC")));
    }
    return identificacao.gravados;
}

void GravaIdentificacoesNFe(ContextoGeracaoNFe &c, int filial,
                            const QList<IdentificacaoNFe> &identificacoes)
{
    const QStringList colunas = TdmNFe::AtualizaParametros(QStringLiteral("adoUpDateChaveAcesso"));
    const bool postgres = c.dm.adoconn().engine() == db::Engine::Postgres;
    for (qsizetype inicio = 0; inicio < identificacoes.size();) {
        // Each invoice binds 22 values: 32 a statement stay well within every engine's limit.
        const int n = ChavesNoComando(identificacoes.size() - inicio);
        const auto nota = [&](int i) -> const QVariantMap & {
            return identificacoes[inicio + (inicio + i < identificacoes.size() ? i : 0)].parametros;
        };
        QStringList sets;
        QVariantList valores;
        for (const QString &parametro : colunas) {
            const QString coluna = parametro.mid(1);
            if (coluna == QLatin1String("COD_LANC") || coluna == QLatin1String("COD_DIV"))
                continue;
            // Each THEN takes the column's type: PostgreSQL reads an untyped value as text.
            QString valor = QStringLiteral("?");
            if (coluna == QLatin1String("NFE_DIV"))
                valor = QStringLiteral("CAST(? AS INTEGER)");
            else if (coluna == QLatin1String("NFE_DH_CONTINGENCIA") && postgres)
                valor = QStringLiteral("CAST(? AS TIMESTAMP)");
            QString caso = coluna + QStringLiteral(" = CASE COD_LANC");
            for (int i = 0; i < n; ++i) {
                caso += QStringLiteral(" WHEN ? THEN ") + valor;
                valores << nota(i).value(QStringLiteral("pCOD_LANC")) << nota(i).value(parametro);
            }
            sets << caso + QStringLiteral(" END");
        }
        QStringList marcas;
        valores << c.empresa << filial;
        for (int i = 0; i < n; ++i) {
            marcas << QStringLiteral("?");
            valores << nota(i).value(QStringLiteral("pCOD_LANC"));
        }
        c.dm.adoconn().exec(
            QStringLiteral("UPDATE NF_LANC SET ") + sets.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE ") + NotasDaPaginaNFe(c.dm.adoconn()) +
                marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
            valores);
        inicio += n;
    }
}

} // namespace tarvo::nfe
