#include "collection/ui/ajuda_dado_config.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

// Where an option may be typed.
enum Lugar { D2 = 1, D3 = 2, DA = 4 };

struct Opcao {
    const char16_t *banco;
    const char16_t *carteira;
    const char16_t *descricao;
    const char16_t *propriedade;
    int lugares;
    const char16_t *modelo;
};

// clang-format off
const Opcao opcoes[] = {
    {u"001-Banco do Brasil", u"17-7", u"Define o tipo de cobrança ICOB3 da carteira 17-7", u"\"001.ICOB3=1\" | \"001.ICOB3=2\"", D2 | DA, u"CB"},
    {u"033-Santander", u"Novas", u"Informa o dígito da carteira nas carteiras novas", u"Ex.: 7", D2, u"CB"},
    {u"033-Santander", u"Todas", u"Informa o código de transmissão complementar da carteira", u"6", D2, u"CB"},
    {u"104-Caixa", u"Todas", u"Define a forma de cadastramento do título no banco", u"\"FormaCadastramento=0\" | \"FormaCadastramento=1\"", D2 | DA, u"CB"},
    {u"104-Caixa", u"Sem Registro", u"Define a emissão de boleto sem registro", u"SEMREGISTRO", D2 | DA, u"CB"},
    {u"104-Caixa", u"Todas", u"Define o tamanho do nosso número em 9 dígitos", u"104.TAMANHONOSSONUMERO=9", D2 | DA, u"CB"},
    {u"341-Itaú", u"Todas", u"Imprime a mensagem padrão do banco no boleto", u"MSG", D2 | DA, u"CB"},
    {u"356-Banco Real", u"Todas", u"Define o tamanho do nosso número em 5 dígitos", u"356.TAMANHONOSSONUMERO=5", D2 | DA, u"CB"},
    {u"389-Mercantil", u"Todas", u"Define o tamanho do número do boleto em 6 dígitos", u"389.TAMANHOBOLETO=6", DA, u"CB"},
    {u"399-HSBC", u"Todas", u"Define o tamanho do nosso número em 8 dígitos", u"399.TAMANHONOSSONUMERO=8", D2 | DA, u"CB"},
    {u"748-Sicredi", u"Todas", u"Define o tipo de emissão do boleto", u"\"1\" (Com Registro) | \"3\" (Sem Registro)", D2, u"CB"},
    {u"756-SICOB", u"Todas", u"Informa o aceite e o código do convênio líder", u"ACEITE=0.CodigoConvenioLider", D3 | DA, u"CB"},
    {u"756-SICOB", u"Todas", u"Informa o número da parcela no arquivo de remessa e boleto", u"NumeroParcelaCarnet", DA, u"CB"},
    {u"104-Caixa", u"Todas", u"Define o tamanho do nosso número em 15 dígitos", u"104.TAMANHONOSSONUMERO=15", DA, u"CB"},
    {u"756-SICOB", u"Todas", u"Retira o dígito verificador do nosso número", u"756.RETIRA_DV", DA, u"CB"},
    {u"Todos", u"Todas", u"Informa endereço do cedente na impressão do boleto", u"ENDERECOCEDENTE=S", D3, u"CB"},
    {u"Todos", u"Todas", u"Envia a multa no arquivo de remessa", u"237.MULTA", D2 | DA, u"CB"},
    {u"Todos", u"Todas", u"Informa a data limite do desconto no boleto", u"DATADESCONTO", DA, u"CB"},
    {u"Todos", u"Todas", u"Informa a data de início da cobrança da multa", u"DataInicioMulta", DA, u"CB"},
    {u"Todos", u"Todas", u"Local de pagto = \"Preferencialmente nas casas lotéricas até o valor limite\"", u"LOCALPAGTO", DA, u"CB"},
    {u"Todos", u"Todas", u"Define na propriedade CodigoUsoBanco(na impressão do Boleto).", u"CIP130", DA, u"CB"},
    {u"Todos", u"Todas", u"Define a propriedade DataProcessamento(c/ a referente data de emissão do boleto).", u"DATA_PROCESSAMENTO", DA, u"CB"},
    {u"Todos", u"Todas", u"Ignora mensagem padrão de protesto e informa o dia em que o título será protestado", u"DATAPROTESTO", DA, u"CB"},
    {u"Todos", u"Todas", u"Informa a data de início dos juros de mora", u"DataJurosMora", DA, u"CB"},
    {u"Todos", u"Todas", u"Informa o número de controle do participante no arquivo de remessa", u"NumeroControle", DA, u"CB"},
    {u"Todos", u"Todas", u"Não gera o registro de detalhe 3 no arquivo de remessa", u"NaoGerarRegistroDetalhe3", DA, u"CB"},
    {u"Todos", u"Todas", u"Envia a instrução de cobrança 66 no arquivo de remessa", u"InstrucaoCobranca1.66", DA, u"CB"},
    {u"Todos", u"Todas", u"Envia a primeira ou a segunda instrução de cobrança XX no arquivo de remessa", u"\"InstrucaoCobranca1.XX\" ou \"InstrucaoCobranca2.XX\"", DA, u"CB"},
    {u"Todos", u"Todas", u"Envia a taxa de multa nas posições 212 a 216 do arquivo de remessa", u"TaxaMulta212216", DA, u"CB"},
    {u"Todos", u"Todas", u"Informa a posição e o tamanho do nosso número no arquivo de retorno", u"POSICAONOSSONUMERO.X.X", DA, u"CB"},
    {u"Todos", u"Todas", u"Atribui valor ao objeto MeusDados. Indicar ação(Remessa, Retorno ou Geracao), nome da propriedade e valor", u"MeusDados.Acao.Nome.Valor", DA, u"CB"},
    {u"Todos", u"Todas", u"Imprime a literal de cobrança com cedilha", u"LiteralCobrancaComCedilha.S", DA, u"CB"},
    {u"Todos", u"Todas", u"Informa data e valor do desconto do contrato comercial (N dias antes do vencimento)", u"\"DescDataValorContComercial\" ou \"DescDataValorContComercial.N\"", DA, u"CB"},
    {u"Todos", u"Todas", u"Informa a data limite do desconto (vencimento ou N dias antes)", u"\"DataLimiteDesconto\" ou \"DataLimiteDesconto.N\"", DA, u"AC"},
    {u"Todos", u"Todas", u"Soma dias a data de juros mora (data de vencimento + N dias) no arquivo de remessa", u"\"AddDataJurosMora.N\"", DA, u"AC"},
    {u"Todos", u"Todas", u"Define o tamanho máximo do nosso número em X dígitos", u"\"TamanhoMaximoNossoNum.X\"", DA, u"AC"},
    {u"Todos", u"Todas", u"Retira os acentos do arquivo de remessa", u"\"RetiraAcentosArqRemessa\"", DA, u"AC"},
    {u"Todos", u"Todas", u"\"Núm. do boleto igual ao núm. do Título\", não considerar vencto. para identificação da par.(Utilizar Bradesco) ", u"\"CapturaNumBoIgualNumTit\"", DA, u"AC"},
    {u"Todos", u"Todas", u"Identifica o cliente pelo CNPJ já cadastrado na captura do retorno", u"\"CapturaCNPJExistente\"", DA, u"AC"},
    {u"Todos", u"Todas", u"Envia o número da parcela no arquivo de remessa", u"\"EnviarNumParcela\"", DA, u"AC"},
    {u"Safra", u"Todas", u"Informa o código da mensagem do banco no arquivo de remessa", u"\"Msg=Cod.Mensagem\"", DA, u"AC"},
    {u"FIDC", u"Todas", u"Adiciona o banco do fundo na impressão do boleto", u"\"AddBancoBo=\"", DA, u"RY"},
    {u"FIDC", u"Todas", u"Adiciona o nome do banco do fundo na impressão do boleto", u"\"AddNomeBancoBo=\"", DA, u"RY"},
    {u"FIDC/033-Sofisa", u"Todas", u"Definir prefixo Faixa do Nosso Número", u"\"FaixaInicialNossoNumero=NumeracaoIni.QtdDigitos\"", DA, u"RY"},
    {u"033-Sofisa", u"Todas", u"Define o leiaute do banco Sofisa na impressão do boleto", u"\"Sofisa\"", DA, u"RY"},
    {u"Todos", u"Todas", u"Altera código do banco para impressão do boleto", u"AltCodBco.NumBanco", DA, u"RY"},
    {u"033-Santander", u"Todas", u"Soma dias a data de multa (data de vencimento + N dias) no arquivo de remessa e na Impressão do Boleto", u"\"AddDataMulta.N\"", DA, u"AC"},
};
// clang-format on

QString marca(bool marcado)
{
    return marcado ? u"         X"_s : QString();
}

// CobreBem and ACBr after eight blanks, the program's own engine after nine.
QString modelo(const char16_t *codigo)
{
    const QString c = QString::fromUtf16(codigo);
    return (c == u"RY"_s ? QString(9, u' ') : QString(8, u' ')) + c;
}

void celula(QTableWidget &grid, int linha, int coluna, const QString &texto)
{
    QTableWidgetItem *item = grid.item(linha, coluna);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid.setItem(linha, coluna, item);
    }
    item->setText(texto);
}

} // namespace

void AjudaDadoConfig(QTableWidget &grid)
{
    constexpr int colunas = 8;
    constexpr int linhas = int(std::size(opcoes)) + 1;
    // A Qt grid holds only the cells of its size, so the size comes first.
    grid.setColumnCount(colunas);
    grid.setRowCount(linhas);
    const QStringList titulos = {u"Banco"_s,   u"Carteira"_s, u"Descrição"_s,   u"Propriedade"_s,
                                 u"Dados 2"_s, u"Dados 3"_s,  u"Dados Adic."_s, u"Modelo"_s};
    for (int c = 0; c < colunas; ++c) {
        celula(grid, 0, c, titulos[c]);
        QFont negrito = grid.font();
        negrito.setBold(true);
        grid.item(0, c)->setFont(negrito);
    }
    int linha = 1;
    for (const Opcao &o : opcoes) {
        const QStringList textos = {QString::fromUtf16(o.banco),      QString::fromUtf16(o.carteira),
                                    QString::fromUtf16(o.descricao),  QString::fromUtf16(o.propriedade),
                                    marca(o.lugares & D2),            marca(o.lugares & D3),
                                    marca(o.lugares & DA),            modelo(o.modelo)};
        for (int c = 0; c < colunas; ++c)
            celula(grid, linha, c, textos[c]);
        ++linha;
    }
    const int larguras[] = {100, 70, 560, 335};
    for (int c = 0; c < 4; ++c)
        grid.setColumnWidth(c, larguras[c]);
    grid.setColumnCount(colunas);
    grid.setRowCount(linhas);
}

TfrmAjudaDadoConfig::TfrmAjudaDadoConfig(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmAjudaDadoConfig"_s);
    setWindowTitle(u":: Ajuda - Dados de Configuração da Carteira ::"_s);
    auto *layout = new QVBoxLayout(this);
    grdDadoConfig = new QTableWidget(this);
    grdDadoConfig->setObjectName(u"grdDadoConfig"_s);
    // The first row carries the titles, as the catalogue is written.
    grdDadoConfig->horizontalHeader()->setVisible(false);
    grdDadoConfig->verticalHeader()->setVisible(false);
    grdDadoConfig->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDadoConfig->setSelectionBehavior(QAbstractItemView::SelectRows);
    AjudaDadoConfig(*grdDadoConfig);
    layout->addWidget(grdDadoConfig, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(1200, 600);
}

} // namespace tarvo::collection
