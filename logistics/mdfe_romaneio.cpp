#include "logistics/mdfe_romaneio.h"

#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

bool documentoValido(const QString &numero)
{
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return false;
    try {
        return ValidaCPFCNPJ(n).trimmed() == u"F"_s || ValidaCPFCNPJ(n).trimmed() == u"J"_s;
    } catch (const ConversionError &) {
        return false;
    }
}

bool entregue(const DocumentoComposicao &d)
{
    return d.tipoDocto == u"NF"_s && (d.tipoCodigo == u"0"_s || d.tipoCodigo == u"2"_s);
}

RecusaMDFe consistirFilialEUfs(const Romaneio &r, const QList<DocumentoComposicao> &docs)
{
    const int filial = r.valor(u"MDFE_DIV"_s).toInt();
    for (const DocumentoComposicao &d : docs)
        if (entregue(d) && d.codFil != filial)
            return {u"Existem notas fiscais no romaneio com filial diferente da informada para a"
                    " emissão do MDF-e. Impossível continuar!"_s,
                    PaginaMDFe::Cadastro, u"MDFE_DIV"_s};
    QString referencia;
    bool primeira = true;
    for (const DocumentoComposicao &d : docs) {
        if (!entregue(d))
            continue;
        if (primeira) {
            referencia = d.uf.trimmed();
            primeira = false;
            if (referencia.isEmpty())
                return {};
        } else if (d.uf.trimmed() != referencia) {
            return {u"Existem notas fiscais no romaneio com UFs distintas, o que não é permitido"
                    " em um MDFe. Impossível continuar!"_s,
                    PaginaMDFe::Cadastro, u"ITENS"_s};
        }
    }
    return {};
}

RecusaMDFe consistirValePedagio(const Romaneio &r)
{
    const auto recusa = [](const QString &m, const char16_t *campo) {
        return RecusaMDFe{m, PaginaMDFe::ValePedagio, QString::fromUtf16(campo)};
    };
    const QString fornecedor = r.texto(u"CNPJ_FORN_VALEPEDAGIO"_s);
    if (fornecedor.isEmpty())
        return recusa(u"Informe o CNPJ do fornecedor do Vale Pedágio!"_s, u"CNPJ_FORN_VALEPEDAGIO");
    if (fornecedor.size() != 14)
        return recusa(u"CNPJ do fornecedor do Vale Pedágio inválido!"_s, u"CNPJ_FORN_VALEPEDAGIO");
    if (!documentoValido(r.texto(u"CNPJ_PAGADOR_VALEPEDAGIO"_s)))
        return recusa(u"CNPJ/CPF do pagador do Vale Pedágio inválido!"_s,
                      u"CNPJ_PAGADOR_VALEPEDAGIO");
    if (r.texto(u"NUM_COMPRA_VALEPEDAGIO"_s).isEmpty())
        return recusa(u"Informe o número do pedido de compra do Vale Pedágio!"_s,
                      u"NUM_COMPRA_VALEPEDAGIO");
    if (r.texto(u"VR_VALE_PED"_s).isEmpty())
        return recusa(u"Informe o valor do Vale Pedágio!"_s, u"VR_VALE_PED");
    return {};
}

RecusaMDFe consistirDadosCTeSeguro(db::Database &db, const ComposicaoRomaneio &c)
{
    if (c.ctes.isEmpty())
        return {};
    const Romaneio &r = c.cabecalho;
    QSqlQuery q = db.exec(u"SELECT DOC_PROPRIETARIO, VEICULO_TERCEIROS FROM LG_VEICULO"
                          " WHERE COD_EMP = ? AND COD_VEI = ?"_s,
                          {r.codEmp(), r.valor(u"COD_VEI"_s)});
    const bool achou = q.next();
    const QString doc = achou ? q.value(0).toString().trimmed() : QString();
    const QString terceiros = achou ? q.value(1).toString().trimmed() : QString();
    if ((doc.isEmpty() || terceiros == u"N"_s) && r.texto(u"TIPO_TRANSP"_s).isEmpty())
        return {u"Informe o tipo de transportador para o MDF-e!"_s, PaginaMDFe::Documentos,
                u"TIPO_TRANSP"_s};
    for (const char16_t *campo :
         {u"RESP_SEG", u"NOME_SEG", u"CNPJ_SEG", u"APOLICE_SEG", u"AVERBACAO_SEG"})
        if (r.texto(QString::fromUtf16(campo)).isEmpty())
            return {u"Informe todos os dados do Seguro de Carga para o MDF-e!"_s,
                    PaginaMDFe::Seguro, u"RESP_SEG"_s};
    if (r.valor(u"RESP_SEG"_s).toInt() == 2) {
        const QString responsavel = r.texto(u"DOC_RESP_SEG"_s);
        if (responsavel.isEmpty())
            return {u"Informação obrigatória quando o responsável pelo seguro for o Contratante!"_s,
                    PaginaMDFe::Seguro, u"DOC_RESP_SEG"_s};
        if (!documentoValido(responsavel))
            return {u"CNPJ/CPF do responsável pelo pagamento do Seguro da Carga inválido!"_s,
                    PaginaMDFe::Seguro, u"DOC_RESP_SEG"_s};
    }
    if (!documentoValido(r.texto(u"CNPJ_SEG"_s)))
        return {u"CNPJ da Seguradora inválido!"_s, PaginaMDFe::Seguro, u"CNPJ_SEG"_s};
    if (r.valor(u"VR_TOTAL_CARGA"_s).toDouble() == 0)
        return {u"Informe o Valor Total da Carga / Mercadorias transportadas!"_s,
                PaginaMDFe::Totais, u"VR_TOTAL_CARGA"_s};
    if (r.valor(u"PESBRU"_s).toDouble() == 0)
        return {u"Informe o Peso Bruto Total da Carga / Mercadorias transportadas !"_s,
                PaginaMDFe::Totais, u"PESBRU"_s};
    return {};
}

} // namespace

RecusaMDFe AdicionaUfPercurso(db::Database &db, QList<UfPercurso> &ufs, const QString &uf)
{
    const QString sigla = uf.trimmed().toUpper();
    if (sigla.isEmpty())
        return {u"Insira uma UF válida!"_s, PaginaMDFe::Percurso, u"UF"_s};
    if (db.scalar(u"SELECT COUNT(*) FROM T_ESTADOS WHERE SIGLA = ?"_s, {sigla}).toInt() == 0)
        return {u"UF não encontrada! Por favor, insira uma UF válida!"_s, PaginaMDFe::Percurso,
                u"UF"_s};
    for (const UfPercurso &u : ufs)
        if (u.uf == sigla)
            return {u"UF já informada! Por favor, insira UFs distintas."_s, PaginaMDFe::Percurso,
                    u"UF"_s};
    ufs.append({ufs.isEmpty() ? 1 : ufs.last().ufId + 1, sigla});
    return {};
}

bool ChaveContingencia(const QString &chave)
{
    return chave.size() >= 35 && chave.at(34) == u'5';
}

RecusaMDFe AdicionaCte(QList<CteRomaneio> &ctes, int documentosNaCarga, const QString &chave,
                       const QString &segCodBarras, int cidade, const QString &cidadeDescricao)
{
    if (documentosNaCarga > 0)
        return {u"Não é possível inserir CTes neste romaneio pois existem notas ficais e/ou"
                " pedidos no mesmo.\rO romaneio deve ser exclusivo para Notas Fiscas ou"
                " Conhecimentos de Transporte, para geração do MDFe."_s,
                PaginaMDFe::Documentos, QString(), true};
    const QString k = chave.trimmed();
    if (k.isEmpty())
        return {u"Insira uma Chave de Acesso CT-e válida!"_s, PaginaMDFe::Documentos,
                u"CHAVE_CTE"_s};
    if (cidade <= 0)
        return {u"Informe o município de descarregamento!"_s, PaginaMDFe::Documentos,
                u"CIDADE_CTE"_s};
    if (ChaveContingencia(k) && segCodBarras.trimmed().isEmpty())
        return {u"CT-e referenciado emitido em Contingência! Por favor, insira a informação do"
                " Segundo Código de Barras."_s,
                PaginaMDFe::Documentos, u"SEG_COD_BARRAS"_s};
    ctes.append({ctes.isEmpty() ? 1 : ctes.last().cteId + 1, k, segCodBarras.trimmed(), cidade,
                 cidadeDescricao});
    return {};
}

RecusaMDFe ConsistirMDFe(db::Database &db, const ComposicaoRomaneio &c,
                         const QList<DocumentoComposicao> &documentos)
{
    const Romaneio &r = c.cabecalho;
    if (r.valor(u"MDFE_DIV"_s).toInt() <= 0)
        return {};
    if (RecusaMDFe f = consistirFilialEUfs(r, documentos))
        return f;
    if (r.texto(u"UTILIZA_VALEPEDAGIO"_s) == u"S"_s)
        if (RecusaMDFe f = consistirValePedagio(r))
            return f;
    if (RecusaMDFe f = consistirDadosCTeSeguro(db, c))
        return f;
    if (r.texto(u"PRODPRED_TIPOCARGA"_s).isEmpty())
        return {u"Informe qual o Tipo da Carga!"_s, PaginaMDFe::Produto, u"PRODPRED_TIPOCARGA"_s};
    if (r.texto(u"PRODPRED_DESCPROD"_s).isEmpty())
        return {u"Informe qual a descrição do Produto Predominante!"_s, PaginaMDFe::Produto,
                u"PRODPRED_DESCPROD"_s};
    return {};
}

} // namespace tarvo::logistics
