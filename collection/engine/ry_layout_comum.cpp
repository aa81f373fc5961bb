#include "collection/engine/ry_layout_comum.h"

#include "collection/engine/ry_boleto_utils.h"

#include "framework/core/errors.h"

namespace tarvo::collection::engine {

QString CodigoPessoa400(TRyPessoa pessoa)
{
    switch (pessoa) {
    case TRyPessoa::RypFisica: return QStringLiteral("01");
    case TRyPessoa::RypJuridica: return QStringLiteral("02");
    default: return QStringLiteral("99");
    }
}

QString CepSacado(const TRySacado &sacado)
{
    QString cep = SomenteDigitos(sacado.CEP);
    if (TamanhoTexto(cep) > 8)
        throw Error(TextoMensagem(QStringLiteral("CEP \"%1\" do sacado %2 não cabe no campo CEP (8 dígitos).")
                                      .arg(sacado.CEP.trimmed(), sacado.NomeSacado.trimmed())));
    return cep;
}

QString CodigoInstrucao(const QString &campo, const QString &instrucao)
{
    const QString codigo = instrucao.trimmed();
    if (TamanhoTexto(codigo) > 2)
        throw Error(TextoMensagem(QStringLiteral("A instrução \"%1\" não cabe no campo %2 (2 posições).")
                                      .arg(codigo, campo)));
    return codigo;
}

QString EspecieSemCodigo(const QString &especie)
{
    if (TamanhoTexto(especie.trimmed()) > 2)
        throw Error(TextoMensagem(QStringLiteral("A espécie \"%1\" não cabe no campo Especie (2 posições).")
                                      .arg(especie.trimmed())));
    return especie;
}

QString ChaveNFeTitulo(const TRyTitulo &titulo, const QString &campo)
{
    if (TamanhoTexto(titulo.ChaveAcessoNFe.trimmed()) > 44)
        throw Error(TextoMensagem(QStringLiteral("A chave de acesso \"%1\" não cabe no campo %2 (44 posições).")
                                      .arg(titulo.ChaveAcessoNFe.trimmed(), campo)));
    return titulo.ChaveAcessoNFe;
}

Currency ValorRetorno(const records::RecordReader &r, std::string_view campo)
{
    return Currency{r.scaled(campo, 4)};
}

} // namespace tarvo::collection::engine
