#include "collection/ui/ajuda_carteira_cobranca.h"

#include <QStringList>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

QStringList linhasAjuda(AjudaCarteira ajuda)
{
    using A = AjudaCarteira;
    switch (ajuda) {
    case A::TipoCarteira:
        return {
            u"Utilização Santander: Define forma de cadastramento no arquivo de "
            "remessa (1-Registrada(tctRegistrada) / 2-Sem Registro(tctSimples))"_s,
            u""_s,
            u"Outros bancos: Avaliar utilização"_s,
        };
    case A::CaracTitulo:
        return {
            u"Utilização Santander: Define tipo de cobrança no arquivo de remessa:"_s,
            u" tcSimples = 1 - Cobrança Simples (Sem Registro e Eletrônica com "
            "Registro)"_s,
            u" tcCaucionada = 3 - Cobrança Caucionada (Eletrônica com Registro e "
            "Convencional com Registro)"_s,
            u" tcDescontada = 4 - Cobrança Descontada (Eletrônica com Registro)"_s,
            u" tcVinculada = 5 - Cobrança Simples (Rápida com Registro)"_s,
            u""_s,
            u"Outros bancos: Avaliar utilização"_s,
        };
    case A::Modalidade:
        return {
            u"Utilização Santander: Compõe a linha digitável do boleto e deve ser "
            "alimentado com o código da carteira a inserir nos boletos. Ex.: "_s,
            u"101-Rápida COM Registro "_s,
            u"102-Simples SEM Registro "_s,
            u"201-Penhor Rápida com Registro "_s,
            u""_s,
            u"Outros bancos: Avaliar utilização"_s,
        };
    case A::Custo:
        return {
            u"Caso especificado custo de emissão de boleto na carteira de cobrança,"_s,
            u"será desconsiderado o mesmo nos parâmetros de emissão de boletos."_s,
        };
    case A::OcorrenciaLiquidacao:
        return {
            u"Caso necessário, informar código de ocorrência do arquivo de retorno "
            "referente a liquidações avulsas (descontos e antecipações) para baixa "
            "do título no ERP."_s,
        };
    case A::ValidaDesconto:
        return {
            u"O valor pago não pode ser inferior ao valor do título."_s,
            u"Com o parâmetro \"Sim\", a validação será feita considerando o Valor "
            "do Título subtraindo o Desconto existente."_s,
            u"Esta é uma trataiva para retornos que já trazem o Valor Pago com o "
            "Desconto."_s,
            u"Ex: Valor do Título R$100,00 com Desconto de R$5,00, e retorno do "
            "banco com Valor Pago R$95,00."_s,
        };
    case A::NovoModeloCaptura:
        return {
            u"@ ATENÇÃO! PARÂMETRO NÃO DEVE SER ALTERADO SEM A ORIENTAÇÃO DA "
            "TARVO, POIS A ALTERAÇÃO DO MESMO PODERÁ COMPROMETER A LIQUIDAÇÃO DOS"
            " BOLETOS!"_s,
            u""_s,
            u"Modelo antigo: Utilização do campo \"NossoNumero\" na captura do "
            "arquivo de retorno do banco."_s,
            u"Modelo novo: Utilização do campo \"SeuNumero\" na captura do arquivo "
            "de retorno do banco."_s,
        };
    case A::OrgaoCredito:
        return {
            u"Informar texto e quantidade de dias para cálculo da data de envio do "
            "título ao órgão de crédito que será impresso no boleto (campos não "
            "interferem no arquivo de remessa ou protesto automático)"_s,
            u"Ex.:  Texto:\"Título será enviado para o Serasa no dia\"  -  "
            "Dias:\"5\""_s,
            u"Impressão no boleto será: \"Título será enviado para o Serasa no dia "
            "XX/XX/XXXX\""_s,
            u"Obs1: Data impressa será calculada a partir da data de vencimento do "
            "título + a quantidade de dias informado"_s,
            u"Obs2: Esta configuração anula a mensagem padrão de protesto gerada "
            "através do campo \"Dias Protesto\" da aba \"Registro\""_s,
        };
    case A::InstrucoesCaixa:
        return {
            u"Informações para o campo Instruções do Caixa"_s,
            u"Qualquer Banco - Emissão do Boleto"_s,
            u"                 Permite inibir mensagem de protesto no ato da emissão"
            " do boleto"_s,
            u"                 substituindo a frase padrão de protesto por outra "
            "desejada, sem que"_s,
            u"                 o dado de quantidade de dias de protesto automático "
            "seja afetado na geração do arquivo de remessa."_s,
            u"                 Exemplo :"_s,
            u"                 NAOGERMSGPROTESTO=PROTESTAR APOS 3 DIAS"_s,
            u"                 Quando literal não especificada apenas adiciona nova "
            "mensagem com o padrão de protesto"_s,
            u""_s,
        };
    case A::OutrosDados2:
        return {
            u"Informações para o campo Outros Dados da Configuração 2"_s,
            u"Banco 748 - EMISSÃO"_s,
            u"                                     Define o tipo de emissão do "
            "boleto para o banco Sicredi."_s,
            u"                                     \"1\"=Com Registro | \"3\"=Sem "
            "Registro"_s,
            u"Banco 033 - REMESSA"_s,
            u"                                     Define tamanho nosso número na "
            "captura de liquidações (12)"_s,
            u"                                     Quando não especificado trabalha "
            "com carteiras antigas"_s,
            u"Banco 033 - REMESSA"_s,
            u"                                     Define "
            "FuncionalidadeNaoDocumentadaNoManualDoSantander (6)"_s,
            u"Banco 001 - REMESSA"_s,
            u"                                     \"001.ICOB3=2\" Define posição "
            "224 a 224 do layout (240) para considerar"_s,
            u"                                                           valor da "
            "propriedade como 2 (ref.baixa/devolver)"_s,
            u"Banco 341 - REMESSA"_s,
            u"                                     \"MSG\" Define se não irá enviar "
            "mensagens."_s,
            u"Banco 356 - RETORNO"_s,
            u"                                     \"356.TAMANHONOSSONUMERO=5\" "
            "Define o tamanho do nossonumero no retorno."_s,
            u"                                     \"MSG\" Define se não irá enviar "
            "mensagens."_s,
            u"Banco 104 - REMESSA"_s,
            u"                                     FormaCadastramento=0 OU "
            "FormaCadastramento=1"_s,
            u"Banco 104 - RETORNO"_s,
            u"                                     \"SEMREGISTRO\" Utiliza para "
            "captura do nosso numero no retorno do banco."_s,
            u"Banco 104 - RETORNO"_s,
            u"                                     \"104.TAMANHONOSSONUMERO=9\" "
            "Utilizar para captura de nossonumero > 5 dígitos."_s,
            u"Banco 237 - REMESSA"_s,
            u"                                     \"237.MULTA\" Define no arquivo "
            "de remessa percentual de multa, baseado no valor informado no campo "
            "multa."_s,
            u"Banco 399 - RETORNO"_s,
            u"                                     \"399.TAMANHONOSSONUMERO=8\" "
            "Utilizar para captura de nossonumero > 5 dígitos."_s,
        };
    case A::OutrosDados3:
        return {
            u"Informações para o campo Outros Dados da Configuração 3:"_s,
            u""_s,
            u"ENDERECOCEDENTE=S : Informa o endereço do cedente na impressão"_s,
            u"do boleto, no campo de demonstrativo."_s,
            u""_s,
            u"ACEITE=0.CodigoConvenioLider : Informa no arquivo de remessa o campo "
            "Aceite como 0, e Conta Corrente nas posições 023 à 032."_s,
        };
    }
    return {};
}

} // namespace

QString TextoAjudaCarteira(AjudaCarteira ajuda, const QString &usuario)
{
    QStringList linhas = linhasAjuda(ajuda);
    if (ajuda == AjudaCarteira::NovoModeloCaptura && !linhas.isEmpty())
        linhas[0] = usuario + linhas[0].mid(1);
    return linhas.join(u'\r');
}

} // namespace tarvo::collection
