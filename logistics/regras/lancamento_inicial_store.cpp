#include "logistics/regras/lancamento_inicial_store.h"

#include "framework/core/errors.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "logistics/regras/layouts_store_wms.h"

#include <QSaveFile>
#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

QString chaveIdentificacaoStore()
{
    return chaveSistemaTarvo() + u"\\StoreWMS"_s;
}

IdentificacaoStore LeIdentificacaoStore()
{
    auto le = [](const QString &nome) {
        return registryRead(chaveIdentificacaoStore(), nome).value_or(QVariant()).toString();
    };
    return IdentificacaoStore{le(u"ARQUIVO_LANCAMENTO_INICIAL"_s),
                              le(u"CNPJ_DEPOSITANTE"_s),
                              le(u"CNPJ_EMPRESA"_s),
                              le(u"NOME"_s),
                              le(u"ENDERECO"_s),
                              le(u"BAIRRO"_s),
                              le(u"CIDADE"_s),
                              le(u"UF"_s),
                              le(u"CEP"_s)};
}

ResultadoStore GeraLancamentoInicialStore(db::Database &db, int company,
                                          const IdentificacaoStore &id)
{
    const QList<QPair<QString, QString>> obrigatorios{
        {u"ARQUIVO_LANCAMENTO_INICIAL"_s, id.arquivo},
        {u"CNPJ_DEPOSITANTE"_s, id.cnpjDepositante},
        {u"CNPJ_EMPRESA"_s, id.cnpjEmpresa}};
    for (const auto &[nome, valor] : obrigatorios) {
        if (valor.trimmed().isEmpty())
            return {false,
                    u"Configure o lançamento inicial do Store WMS: falta o valor %1 na chave %2."_s
                        .arg(nome, chaveIdentificacaoStore()),
                    u"I"_s};
    }
    QByteArray arquivo;
    try {
        GravaRegistro(arquivo, LayoutA01(),
                      {{"TIPOREGISTRO", u"01"_s},
                       {"DEPOSITANTE", id.cnpjDepositante},
                       {"CODIGOEMPRESA", id.cnpjDepositante},
                       {"CGCEMPRESA", id.cnpjEmpresa},
                       {"NOMEEMPRESA", id.nome},
                       {"ENDERECOEMPRESA", id.endereco},
                       {"BAIRROEMPRESA", id.bairro},
                       {"MUNICIPIOEMPRESA", id.cidade},
                       {"UFEMPRESA", id.uf},
                       {"CEPEMPRESA", id.cep},
                       {"INSCRICAOEMPRESA", u"ISENTO"_s},
                       {"TIPODOCUMENTO", u"NF"_s},
                       {"SERIEDOCUMENTO", u"1"_s},
                       {"NUMERODOCUMENTO", u"1000"_s},
                       {"VALORTOTALDOCUMENTO", u"0"_s},
                       {"VALORTOTALPRODUTO", u"0"_s},
                       {"PESOBRUTO", u"0"_s},
                       {"PESOLIQUIDO", u"0"_s},
                       {"TIPOPESSOAEMPRESA", u"J"_s},
                       {"ESTADODOCUMENTO", u"23"_s},
                       {"AGRUPADOR", u"1"_s}});
        // The current company's products only.
        QSqlQuery q = db.exec(u"SELECT COD_PROD, COALESCE(ESTOQUE, 0), UNID,"
                              " COALESCE(VR_COMPRA, 0) FROM CE_PRODUTOS WHERE COD_EMP = ?"
                              " AND ESTOQUE > 0 ORDER BY COD_PROD"_s,
                              {company});
        int numero = 0;
        while (q.next()) {
            const records::TextValues a02{
                {"TIPOREGISTRO", u"02"_s},
                {"CODIGOEMPRESA", id.cnpjDepositante},
                {"TIPODOCUMENTO", u"NF"_s},
                {"SERIEDOCUMENTO", u"1"_s},
                {"NUMERODOCUMENTO", u"1000"_s},
                {"DEPOSITANTE", id.cnpjDepositante},
                {"CODIGOPRODUTO", q.value(0).toString()},
                {"QUANTIDADE", TextoCampoStore(q.value(1).toDouble())},
                {"TIPOUC", q.value(2).toString()},
                {"FATORTIPOUC", u"1"_s},
                {"SEQUENCIAITEM", QString::number(++numero)},
                {"PESOBRUTO", u"0"_s},
                {"PESOLIQUIDO", u"0"_s},
                {"VALORUNITARIO", TextoCampoStore(q.value(3).toDouble())}};
            try {
                GravaRegistro(arquivo, LayoutA02(), a02);
            } catch (const Error &e) {
                throw Error(u"Produto %1: %2"_s.arg(q.value(0).toString(), e.message()));
            }
        }
    } catch (const Error &e) {
        return {false, u"Msg.:"_s + e.message(), u"I"_s};
    }
    QSaveFile f(id.arquivo);
    // flushed before the commit: Qt puts the file in place even after a failed buffered write
    if (!f.open(QIODevice::WriteOnly) || f.write(arquivo) != arquivo.size() || !f.flush() ||
        !f.commit())
        return {false, u"Msg.:Não foi possível gravar o arquivo "_s + id.arquivo + u"."_s, u"I"_s};
    return {true, u"Concluída geração"_s, u"I"_s};
}

} // namespace tarvo::logistics
