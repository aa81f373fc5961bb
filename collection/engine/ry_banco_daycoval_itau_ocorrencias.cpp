// Daycoval's occurrence codes and reject reasons.
#include "collection/engine/ry_banco_daycoval_itau.h"

#include "collection/engine/ry_boleto_utils.h"

namespace tarvo::collection::engine {

namespace {

struct OcorrenciaDaycoval {
    int codigo;
    TRyTipoOcorrencia tipo;
    const char16_t *texto; // nullptr: a further code of the type before it
};

constexpr OcorrenciaDaycoval kOcorrencias[] = {
    {2, 195, u"02 Entrada Confirmada"},
    {3, 196, u"03 Entrada Rejeitada"},
    {5, 58, u"05 Campo Livre Alterado"},
    {22, 58, nullptr},
    {6, 154, u"06 Liquidação Normal"},
    {8, 156, u"08 Liquidação em Cartório"},
    {9, 63, u"09 Baixa Automática"},
    {10, 75, u"10 Baixa pôr ter sido liquidado"},
    {12, 42, u"12 Confirma Abatimento"},
    {13, 41, u"13 Abatimento Cancelado"},
    {14, 244, u"14 Vencimento Alterado"},
    {15, 76, u"15 Baixa Rejeitada"},
    {16, 151, u"16 Instrução Rejeitada"},
    {19, 190, u"19 Confirma Recebimento de Ordem de Protesto"},
    {20, 191, u"20 Confirma Recebimento de Ordem de Sustação"},
    {23, 135, u"23 Título enviado para Cartório"},
    {24, 189, u"24 Confirma recebimento de ordem de não protestar"},
    {28, 122, u"28 Débito de tarifas/custas – Correspondentes"},
    {40, 122, nullptr},
    {96, 122, nullptr},
    {97, 122, nullptr},
    {98, 122, nullptr},
    {99, 122, nullptr},
    {43, 172, u"43 Baixado por ter sido protestado"},
};

constexpr const char16_t *kMotivosBaixaRejeitada[] = {
    u"05-Solicitação de baixa para título já baixado ou liquidado",
    u"06-Solicitação de baixa para título não registrado no sistema",
    u"08-Solicitação de baixa para título em float",
};

constexpr const char16_t *kMotivosInstrucaoRejeitada[] = {
    u"04-Data de Vencimento não numérica ou inválida",
    u"14-Registro em duplicidade",
    u"20-Campo livre informado",
    u"21-Título não registrado no sistema",
    u"22-Título baixada ou liquidado",
    u"27-Instrução não aceita, pôr não ter sido emitida ordem de protesto ao cartório",
    u"28-Título tem instrução de cartório ativa",
    u"29-Título não tem instrução de cartório ativa",
    u"30-Existe instrução de não protestar, ativa para o título",
    u"37-Título Descontado Instrução não permitida para a carteira",
    u"38-Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa",
    u"40-Instrução recusada - cobrança vinculada / caucionada",
    u"49-Título em cartório",
    u"99-Ocorrência desconhecida na remessa",
};

constexpr const char16_t *kMotivosEntradaRejeitada[] = {
    u"03-CEP inválido – Não temos cobrador – Cobrador não Localizado",
    u"04-Sigla do Estado inválida",
    u"05-Data de Vencimento inválida ou fora do prazo mínimo",
    u"06-Código do Banco inválido",
    u"08-Nome do sacado não informado",
    u"10-Logradouro não informado",
    u"14-Registro em duplicidade",
    u"19-Data de desconto inválida ou maior que a data de vencimento",
    u"20-Valor de IOF não numérico",
    u"22-Valor de desconto + abatimento maior que o valor do título",
    u"25-CNPJ ou CPF do sacado inválido (aceito com restrições)",
    u"26-Espécies de documento inválida (difere de 01...10,13 e 99)",
    u"27-Data de emissão do título inválida",
    u"28-Seu número não informado",
    u"29-CEP é igual a espaço ou zeros; ou não numérico",
    u"30-Valor do título não numérico ou inválido",
    u"36-Valor de permanência não numérico",
    u"38-Valor de desconto/abatimento não numérico ou inválido",
    u"39-Valor de abatimento não numérico",
    u"42-Título já existente em nossos registros. Nosso número não aceito",
    u"43-Título enviado em duplicidade nesse movimento",
    u"44-Título zerado ou em branco; ou não numérico na remessa",
    u"46-Título enviado fora da faixa de Nosso Número, estipulada para o cliente.",
    u"51-Tipo/Número de Inscrição Sacador/Avalista Inválido",
    u"53-Prazo de vencimento do título excede ao da contratação",
    u"54-Banco informado não é nosso correspondente 140-142",
    u"55-Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas",
    u"56-Nosso número no correspondente não foi informado",
    u"57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido.",
    u"58-Entradas Rejeitadas – Reprovado no Represamento para Análise",
    u"60-CNPJ/CPF do sacado inválido – título recusado",
    u"87-Excede Prazo máximo entre emissão e vencimento",
    u"99-Título não acatado pelo banco – entrar em contato Gerente da conta",
    u"AE-Título não possui abatimento",
    u"AG-Movimento não permitido – Título à vista ou contra apresentação",
    u"AK-Título pertence a outro cliente",
    u"AL-Sacado impedido de entrar nesta cobrança",
    u"AY-Título deve estar em aberto e vencido para acatar protesto",
    u"BC-Análise gerencial-sacado inválido p/operação crédito",
    u"BD-Análise gerencial-sacado inadimplente",
    u"BE-Análise gerencial-sacado difere do exigido",
    u"BF-Análise gerencial-vencto excede vencto da operação de crédito",
    u"BG-Análise gerencial-sacado com baixa liquidez",
    u"BH-Análise gerencial-sacado excede concentração",
    u"CB-Título possui protesto efetivado/a efetivar hoje",
    u"CC-Valor de iof incompatível com a espécie documento",
    u"CD-Efetivação de protesto sem agenda válida",
    u"CE-Título não aceito - pessoa física",
    u"CF-Excede prazo máximo da entrada ao vencimento",
    u"CG-Título não aceito – por análise gerencial",
    u"CH-Título em espera – em análise pelo banco",
    u"CJ-Análise gerencial-vencto do titulo abaixo przcurto",
    u"CK-Análise gerencial-vencto do titulo abaixo przlongo",
    u"CS-Título rejeitado pela checagem de duplicatas",
    u"CT-Título já baixado",
    u"DA-Análise gerencial – Entrada de Título Descontado com limite cancelado",
    u"DB-Análise gerencial – Entrada de Título Descontado com limite vencido",
    u"DC-Análise gerencial - cedente com limite cancelado",
    u"DD-Análise gerencial – cedente é sacado e teve seu limite cancelado",
    u"DE-Análise gerencial - apontamento no Serasa",
    u"DG-Endereço sacador/avalista não informado",
    u"DH-Cep do sacador/avalista não informado",
    u"DI-Cidade do sacador/avalista não informado",
    u"DJ-Estado do sacador/avalista inválido ou n informado",
    u"DM-Cliente sem Código de Flash cadastrado no cobrador",
    u"DN-Título Descontado com Prazo ZERO – Recusado",
    u"DO-Título em Prejuízo",
    u"DP-Data de Referência menor que a Data de Emissão do Título",
    u"DT-Nosso Número do Correspondente não deve ser informado",
    u"EB-HSBC não aceita endereço de sacado com mais de 38 caracteres",
};

// Each text starts with its two-character code and a hyphen.
template <std::size_t N>
QString motivoDaTabela(const char16_t *const (&tabela)[N], const QString &motivo)
{
    for (const char16_t *texto : tabela) {
        const QString t = QString::fromUtf16(texto);
        if (t.left(2) == motivo)
            return t;
    }
    return motivo + QStringLiteral("-Motivo desconhecido");
}

} // namespace

TRyTipoOcorrencia TRyBancoDaycovalItau::CodigoParaOcorrencia(int codigo)
{
    for (const OcorrenciaDaycoval &o : kOcorrencias)
        if (o.codigo == codigo)
            return o.tipo;
    return oc::ocRetornoOutrasOcorrencias;
}

QString TRyBancoDaycovalItau::OcorrenciaParaCodigo(TRyTipoOcorrencia tipo)
{
    for (const OcorrenciaDaycoval &o : kOcorrencias)
        if (o.tipo == tipo && o.texto)
            return InteiroComZeros(o.codigo, 2);
    return QStringLiteral("02");
}

QString TRyBancoDaycovalItau::DescricaoOcorrencia(TRyTipoOcorrencia tipo)
{
    const int codigo = OcorrenciaParaCodigo(tipo).toInt();
    for (const OcorrenciaDaycoval &o : kOcorrencias)
        if (o.codigo == codigo && o.texto)
            return QString::fromUtf16(o.texto);
    return {};
}

QString TRyBancoDaycovalItau::DescricaoRejeicaoTexto(TRyTipoOcorrencia tipo, const QString &motivo)
{
    switch (tipo) {
    case oc::ocRetornoBaixaRejeitada: return motivoDaTabela(kMotivosBaixaRejeitada, motivo);
    case oc::ocRetornoInstrucaoRecusada: return motivoDaTabela(kMotivosInstrucaoRejeitada, motivo);
    case oc::ocRetornoRegistroRecusado: return motivoDaTabela(kMotivosEntradaRejeitada, motivo);
    default: return {};
    }
}

TRyTipoOcorrencia TRyBancoDaycovalItau::CodigoParaOcorrenciaRemessa(int codigo)
{
    struct Par {
        int codigo;
        TRyTipoOcorrencia tipo;
    };
    static constexpr Par kRemessa[] = {{2, 1},   {4, 3},   {5, 4},   {6, 7},   {7, 25},  {8, 18},
                                       {9, 9},   {10, 12}, {11, 27}, {18, 11}, {30, 39}, {31, 33},
                                       {34, 28}, {35, 29}, {37, 8},  {38, 31}, {47, 32}};
    for (const Par &p : kRemessa)
        if (p.codigo == codigo)
            return p.tipo;
    return 0;
}

} // namespace tarvo::collection::engine
